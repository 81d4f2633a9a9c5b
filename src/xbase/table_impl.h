// Inside of the table component (table.h): the open files, the position, the record being
// edited and a pending whole-file replacement. Only table*.cpp include this header.
//
// Where the production index plugs in (each spot is marked "Index hook" in the sources):
//  - OpenFiles (table_lifecycle.cpp): <stem>.nsx is found and locked in the table's mode;
//    its tags are to be read there.
//  - Post (table.cpp): an appended record (after image) and a changed record (before and
//    after image, as RecordView) are to be passed to the index; Delete is a change of the
//    deletion flag only (tags with a FOR condition on DELETED() depend on it).
//  - Pack (table_lifecycle.cpp): the tags are to be rebuilt into <stem>.nsx.new, which the
//    replacement then puts in place together with the data and memo files.
//  - CreateExec: the old index is removed with the replacement; tags made on the pending
//    table (IndexTag) are to be written to <stem>.nsx.new with action Replace.
// Until then a table that has an index file is read-only for this engine (writing it would
// leave the index behind the data) and IndexTag/IndexDefs report that indexes are not yet
// supported.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file.h"
#include "xbase/dbf_file.h"
#include "xbase/replacement.h"
#include "xbase/smt_file.h"
#include "xbase/table.h"
#include "xbase/table_files.h"

namespace xbase {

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
  platform::File index_file;  // the production index, held in the table's mode
  bool has_index = false;
  RecordLayout layout;                    // full field names
  std::vector<std::string> stored_names;  // names in the DBF descriptors
  std::unordered_map<std::string, size_t> field_by_upper_name;
  mutable size_t lookup_hint = 0;
  std::vector<uint8_t> blank_record;

  // ---- Position ----
  uint32_t recno = 0;  // current record, 0 when there is none
  bool eof = true;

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
  bool defining = false;
  std::string define_path;
  int define_count = 0;
  std::vector<FieldDef> define_fields;

  // ---- Replacement waiting for the close ----
  std::unique_ptr<Replacement> pending;

  // table.cpp
  void CheckClosed(const char* property) const;
  void CheckActive() const;
  void CheckWritable() const;
  size_t FindField(const std::string& name) const;
  const uint8_t* CurrentData();
  bool Visible(uint32_t r);
  uint32_t FindVisible(uint32_t from, int step);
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
  void CreateExec();
  void Pack();
  void Abandon();
};

}  // namespace xbase
