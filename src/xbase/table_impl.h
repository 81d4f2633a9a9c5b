// Inside of the table component (table.h): the properties, the open files, the production index,
// the field look-up, the position and controlling tag, the record being edited, a definition of
// a new table and a pending whole-file replacement, each a part of its own. Only table*.cpp
// include this header.
//
// The production index (<stem>.nsx) is opened with the table in the table's mode, through the
// file the table has locked. Every record write keeps every tag right (table_index.cpp): an
// append adds keys, a Post after Edit and a Delete pass the record before and after the change.
// The index pages are written at every Post, so that another component or program that opens
// the table sees files that agree; they reach the disk (fsync) when the table closes. Pack
// rebuilds the tags into the new index of the replacement (table_pack.cpp); CreateExec drops the
// old index, and tags made on the pending table go to its new index, which replaces the old one
// with the data.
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

// The parts of Table::Impl, one job each.

// The properties; all but the controlling tag change only while the table is closed.
struct TableProperties {
  std::string database_name;
  std::string table_name;
  std::string index_name;  // the controlling tag, empty for record order
  TableType type = TableType::ttSXNSX;
  bool exclusive = false;
};

// The files of the open table (the production index apart).
struct OpenTableFiles {
  bool active = false;            // the table is open
  bool opened_exclusive = false;  // Exclusive as it was when the table opened
  bool dbf_is_current = true;     // the data file locked is still the one under the table's name
  TableFiles names;
  DbfFile dbf;
  SmtFile smt;

  const std::string& DisplayName() const { return names.DisplayName(); }  // for messages
  // Opens the data file at `path` in the table's mode, locked unless `lock` is false (the new
  // files of a pending replacement, which its locks protect).
  void OpenData(const std::string& path, bool lock, bool exclusive);
  // Opens the memo file at `path` (empty: none) when the data file has an SMT memo file; its
  // absence is damage only when there are memo fields.
  void OpenMemo(const std::string& path, bool lock, bool exclusive);
};

// The production index, opened through the table's locked file, and what the component knows
// about it. Used like a pointer to the index: false and null when the table has none.
struct IndexState {
  std::unique_ptr<NsxIndex> file;
  bool writable = false;
  bool changed = false;  // written since the open: made durable at close
  // Why the table refuses changes while its index is open (a tag that cannot be kept right,
  // or an index that may no longer agree with the data); empty when it does not.
  std::string refusal;
  ErrorKind refusal_kind = ErrorKind::Definition;

  explicit operator bool() const { return file != nullptr; }
  NsxIndex* operator->() const { return file.get(); }
};

// Finds a field of the open table by name, without regard to letter case. Callers mostly walk
// the fields in order, so the field after the last one found is the first guess (compared
// exactly; any other spelling goes through the table of names). The checks and look-ups of
// every field access are inline; their rare cases are not (table.cpp).
class FieldLookup {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // For the fields of `layout`, which must stay in place until the next Build.
  void Build(const RecordLayout& layout);
  // The position of the field, kNone when there is none of that name.
  size_t Find(const std::string& name) const {
    size_t guess = hint_ < count_ ? hint_ : 0;
    if (count_ != 0 && SameName(data_[guess].name, name)) {
      hint_ = guess + 1;
      return guess;
    }
    return FindSlow(name);
  }
  const FieldDef& field(size_t i) const { return data_[i]; }

 private:
  struct NameCacheEntry {
    const char* data = nullptr;  // where the caller's name was
    size_t field = 0;
  };

  size_t FindSlow(const std::string& name) const;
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

  std::unordered_map<std::string, size_t> by_upper_name_;
  mutable size_t hint_ = 0;
  const FieldDef* data_ = nullptr;  // the layout's fields
  size_t count_ = 0;
  mutable std::array<NameCacheEntry, 64> name_cache_{};
};

// Where the table stands.
struct TablePosition {
  uint32_t recno = 0;  // current record, 0 when there is none
  bool eof = true;
};

// The controlling tag (SetIndexName); without a cursor the order is the physical one. The
// cursor sits on the entry of the current record only while on_record holds; otherwise it is
// found again from the record's key before the next move.
struct ControllingOrder {
  std::optional<size_t> tag;
  std::optional<KeyExpression> key;
  std::unique_ptr<NsxCursor> cursor;
  bool on_record = false;

  void Clear();
};

// The record buffers: the record being edited or inserted and the memo texts set for it.
struct RecordEdit {
  struct MemoEdit {
    bool set = false;
    bool null = false;
    std::string text;
  };
  EditState state = EditState::Browse;
  std::vector<uint8_t> record;  // the record being edited or inserted
  std::vector<uint8_t> before;  // the record as it is in the file (Edit state)
  std::vector<uint8_t> blank;   // a blank record of the table
  std::vector<MemoEdit> memos;  // by field position; only memo fields are used
  bool memos_set = false;       // some memos entry is set

  // For a table of `layout`: no record being edited.
  void Reset(const RecordLayout& layout);
  void ClearMemos();
};

// A whole-file replacement waiting for the table to close (CreateExec, Pack). Used like a
// pointer to the replacement: false and null when none waits.
struct PendingReplacement {
  std::unique_ptr<Replacement> replacement;
  bool open = false;  // the open table works on the new files of `replacement`

  explicit operator bool() const { return replacement != nullptr; }
  Replacement* operator->() const { return replacement.get(); }
  // Puts the new files in place. Before the journal the replacement stays pending (a later
  // close retries, or it is abandoned); after it the next open finishes the job.
  void Commit();
  // Removes the new files; the old table stays as it was.
  void Discard();
  // Before a table is created at `target`: the files waiting for that table are dropped (the
  // new definition supersedes them); those of another table are put in place.
  void SettleBefore(const TableFiles& target);
  // The file of `kind` that the table opens: the table's own, or while `open` the new one
  // (empty when the replacement removes it).
  std::string PathToOpen(const TableFiles& names, FileKind kind) const;
};

struct Table::Impl {
  explicit Impl(Environment& e) : env(e) {}

  Environment& env;
  TableProperties props;
  OpenTableFiles files;
  IndexState index;
  RecordLayout layout;                    // full field names
  std::vector<std::string> stored_names;  // names in the DBF descriptors
  FieldLookup lookup;
  TablePosition pos;
  ControllingOrder order;
  RecordEdit edit;
  TableDefinition definition;  // CreateNew / CreateField / CreateExec
  PendingReplacement pending;

  // table.cpp
  void CheckClosed(const char* property) const;
  void CheckActive() const {
    if (!files.active) ThrowNotActive();
  }
  void CheckWritable() const {
    if (files.active && files.dbf.writable() &&
        (!index || (index.writable && index.refusal.empty()))) {
      return;
    }
    CheckWritableSlow();
  }
  size_t FindField(const std::string& name) const {
    const size_t i = lookup.Find(name);
    if (i == FieldLookup::kNone) ThrowNoSuchField(name);
    return i;
  }
  const uint8_t* CurrentData() {
    if (edit.state != EditState::Browse) return edit.record.data();
    if (pos.recno == 0) return edit.blank.data();
    return files.dbf.Record(pos.recno);
  }
  [[noreturn]] void ThrowNotActive() const;
  [[noreturn]] void ThrowNoSuchField(const std::string& name) const;
  void CheckWritableSlow() const;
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
  void AddTags(const std::string& index_file, const std::vector<TagSpec>& specs,
               const TagStart& starting);
  bool AddTagsInOnePass(const std::string& index_file, const std::vector<TagSpec>& specs,
                        const TagStart& starting);
  void TagsAdded();
  // A production index created for a first tag: its path, and what the pending replacement was
  // to do with the index before.
  struct CreatedIndex {
    std::string path;
    Replacement::Action earlier_action = Replacement::Action::Keep;
  };
  CreatedIndex CreateProductionIndex();
  // The checks before tags are added, and the production index when there is none yet (then
  // returned, so that a failed first tag can take it away again).
  std::optional<CreatedIndex> BeginAddingTags(const std::string& index_file);
  void DropIndexIfNoTag(const std::optional<CreatedIndex>& created);
  void RemoveCreatedIndex(const CreatedIndex& created);
  std::vector<IndexDef> Tags();
  void SetOrder(const std::string& tag);
  void OrderFirst();
  bool OrderStep(int step);
  uint32_t EntryRecord();
  bool SettleCursor(bool move_first, int step);
};

}  // namespace xbase
