// Inside of the table component (table.h): the open files, the production index, the position,
// the record being edited and a pending whole-file replacement. Only table*.cpp include this
// header.
//
// The production index (<stem>.nsx) is opened with the table in the table's mode, through the
// file the table has locked. Every record write keeps every tag right (table_index.cpp): an
// append adds keys, a Post after Edit and a Delete pass the record before and after the change.
// The index pages are written at every Post, so that another component or program that opens
// the table sees files that agree; they reach the disk (fsync) when the table closes. Pack
// rebuilds the tags into the new index of the replacement; CreateExec drops the old index, and
// tags made on the pending table go to its new index, which replaces the old one with the data.
//
// A tag that this engine cannot keep right (its key no longer compiles for the fields) makes the
// table read-only rather than let the index fall behind the data.
#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file.h"
#include "xbase/dbf_file.h"
#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/nsx_cursor.h"
#include "xbase/nsx_index.h"
#include "xbase/replacement.h"
#include "xbase/smt_file.h"
#include "xbase/table.h"
#include "xbase/table_definition.h"
#include "xbase/table_files.h"

namespace xbase {

class PackWriter;

struct Table::Impl {
  explicit Impl(Environment& e) : env(e) {}

  // ---- Properties ----
  Environment& env;
  std::string database_name;
  std::string table_name;
  std::string index_name;
  TableType type = TableType::ttSXNSX;
  bool exclusive = false;

  // ---- The open table ----
  bool active = false;
  bool opened_exclusive = false;
  bool on_pending = false;     // working on the new files of `pending`
  bool dbf_is_current = true;  // the data file locked is still the one under the table's name
  TableFiles files;
  DbfFile dbf;
  SmtFile smt;
  // The production index, opened through the table's locked file; null when there is none.
  std::unique_ptr<NsxIndex> index;
  bool index_writable = false;
  bool index_changed = false;  // written since the open: made durable at close
  // Why the table refuses changes while its index is open (a tag that cannot be kept right,
  // or an index that may no longer agree with the data); empty when it does not.
  std::string index_refusal;
  ErrorKind refusal_kind = ErrorKind::Definition;
  RecordLayout layout;                    // full field names
  std::vector<std::string> stored_names;  // names in the DBF descriptors
  std::unordered_map<std::string, size_t> field_by_upper_name;
  mutable size_t lookup_hint = 0;
  const FieldDef* field_data = nullptr;  // layout.fields(), for the look-ups of every access
  size_t field_count = 0;
  struct NameCacheEntry {
    const char* data = nullptr;  // where the caller's name was
    size_t field = 0;
  };
  mutable std::array<NameCacheEntry, 64> name_cache{};
  std::vector<uint8_t> blank_record;

  // ---- Position ----
  uint32_t recno = 0;  // current record, 0 when there is none
  bool eof = true;
  // The controlling tag (SetIndexName); without a cursor the order is the physical one. The
  // cursor sits on the entry of `recno` only while cursor_on_record holds; otherwise it is
  // found again from the record's key before the next move.
  std::optional<size_t> order_tag;
  std::optional<KeyExpression> order_key;
  std::unique_ptr<NsxCursor> cursor;
  bool cursor_on_record = false;

  // ---- Editing ----
  struct MemoEdit {
    bool set = false;
    bool null = false;
    std::string text;
  };
  EditState state = EditState::Browse;
  std::vector<uint8_t> edit;         // the record being edited or inserted
  std::vector<uint8_t> before;       // the record as it is in the file (Edit state)
  std::vector<MemoEdit> memo_edits;  // by field position; only memo fields are used
  bool memos_set = false;            // some memo_edits entry is set
  void ClearMemoEdits();

  // ---- Table definition (CreateNew / CreateField / CreateExec) ----
  TableDefinition definition;

  // ---- Replacement waiting for the close ----
  std::unique_ptr<Replacement> pending;

  // table.cpp
  void CheckClosed(const char* property) const;
  // The checks and look-ups of every field access are inline; their rare cases are not.
  void CheckActive() const {
    if (!active) ThrowNotActive();
  }
  void CheckWritable() const {
    if (active && dbf.writable() && (!index || (index_writable && index_refusal.empty()))) return;
    CheckWritableSlow();
  }
  // Callers mostly walk the fields in order, so the field after the last one found is the
  // first guess (compared exactly; any other spelling goes through the table of names).
  size_t FindField(const std::string& name) const {
    size_t guess = lookup_hint < field_count ? lookup_hint : 0;
    if (field_count != 0 && SameName(field_data[guess].name, name)) {
      lookup_hint = guess + 1;
      return guess;
    }
    return FindFieldSlow(name);
  }
  // Exact equality of two names, without a library call for the usual short ones.
  static bool SameName(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8 && n <= 16) {  // two words, overlapping for lengths below 16
      uint64_t x0, y0, x1, y1;
      std::memcpy(&x0, x, 8), std::memcpy(&y0, y, 8);
      std::memcpy(&x1, x + n - 8, 8), std::memcpy(&y1, y + n - 8, 8);
      return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    if (n >= 4 && n < 8) {
      uint32_t x0, y0, x1, y1;
      std::memcpy(&x0, x, 4), std::memcpy(&y0, y, 4);
      std::memcpy(&x1, x + n - 4, 4), std::memcpy(&y1, y + n - 4, 4);
      return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    return std::memcmp(x, y, n) == 0;
  }
  const uint8_t* CurrentData() {
    if (state != EditState::Browse) return edit.data();
    if (recno == 0) return blank_record.data();
    return dbf.Record(recno);
  }
  [[noreturn]] void ThrowNotActive() const;
  void CheckWritableSlow() const;
  size_t FindFieldSlow(const std::string& name) const;
  bool Visible(uint32_t r);
  uint32_t FindVisible(uint32_t from, int step);
  void MoveFirst();
  void MoveNext();
  void MovePrior();
  void PostIfEditing();
  void StoreMemos();
  std::string MemoText(size_t field, const uint8_t* data);

  // table_lifecycle.cpp
  void Open();
  void Close();
  void OpenFiles(bool use_pending);
  void CloseFiles(bool flush);
  void BuildLookup(std::vector<FieldDef> fields, std::vector<std::string> full_names);
  void CommitPending();
  void SettlePendingBefore(const TableFiles& target);
  void CreateExec();
  void Pack();
  void SwitchToPackedFiles(PackWriter& writer);
  void Abandon();

  // table_index.cpp
  void OpenIndex(const std::string& path, bool lock);
  void BindIndex();
  void CloseIndex(bool flush);
  void CheckIndexWritable() const;
  void RefreshIndex();
  void UpdateIndex(uint32_t r, const uint8_t* old_image, const uint8_t* new_image);
  void AddTag(const std::string& index_file, const TagSpec& spec);
  std::vector<IndexDef> Tags();
  void SetOrder(const std::string& tag);
  void ClearOrder();
  void OrderFirst();
  bool OrderStep(int step);
  uint32_t EntryRecord();
  bool SettleCursor(bool move_first, int step);
};

}  // namespace xbase
