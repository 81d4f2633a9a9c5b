// The table component: one xBase table (DBF data file, NSX production index, SMT memo file,
// .lfn long field names) addressed by folder and file name, opened shared or exclusive.
// The operations keep the names that the update run uses.
//
// Contract in brief (details beside each member):
//  - Properties (DatabaseName, TableName, TableType, Exclusive) may be set only while closed.
//  - Every failure is an xbase::Error with a German message; nothing is reported as success
//    that did not happen.
//  - Whole-file rewrites (CreateExec over an existing table, Pack) write new files under
//    temporary names and replace the old set when the component closes the table; until
//    then the old table stays on disk untouched. AbandonReplacement() drops the new files.
//    Opening a table first completes or discards a replacement that a crash interrupted.
//  - A shared open takes a shared OS lock, an exclusive open an exclusive one; a conflicting
//    open fails with ErrorKind::InUse.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/environment.h"
#include "xbase/field.h"
#include "xbase/value.h"

namespace xbase {

class NsxIndex;

enum class TableType { ttSXNSX };     // DBF data file, NSX index, SMT memo file
inline constexpr int kDriverNsx = 3;  // driver code for CreateNew

enum class EditState { Browse, Edit, Insert };

struct IndexDef {
  std::string name;      // tag name as stored (upper case in the file)
  std::string key;       // key expression as written at creation
  std::string for_expr;  // FOR condition, empty when none
  bool descending = false;
  bool unique = false;
};

class Table {
 public:
  explicit Table(Environment& env);
  ~Table();  // closes the table (which completes a pending replacement)
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // ---- Properties (set only while closed, else ErrorKind::Usage) ----
  void SetDatabaseName(const std::string& folder);
  void SetTableName(const std::string& name);  // with or without ".dbf", any letter case
  const std::string& TableName() const;        // as it was set
  void SetTableType(TableType type);
  void SetExclusive(bool exclusive);
  bool Exclusive() const;
  // The controlling tag by name (any letter case); empty means physical record order (the
  // default). May be set while open: the current record stays current and the next move goes
  // on in the new order. A tag that the production index lacks is ErrorKind::Usage (at once
  // when open, else when the table opens).
  void SetIndexName(const std::string& tag);
  const std::string& IndexName() const;

  // ---- Open and close ----
  void SetActive(bool active);  // open (throws when missing, unreadable, in use) or close
  bool Active() const;
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }

  // ---- Structure of the open table ----
  int FieldCount() const;
  std::string FieldName(int index) const;  // full name in its case (from the .lfn file)
  // The name as the DBF descriptor holds it (at most 10 characters; equals FieldName when
  // the table has no .lfn file).
  std::string StoredFieldName(int index) const;
  std::string FieldType(const std::string& field) const;  // "C", "N", "D", "L" or "M"
  int FieldWidth(const std::string& field) const;
  int FieldDecimals(const std::string& field) const;
  const RecordLayout& Layout() const;

  // ---- Creating a table ----
  // Starts a definition for the file path without extension; driver must be kDriverNsx.
  void CreateNew(const std::string& path_without_extension, int driver, int field_count);
  // Adds one field; a definition the format cannot hold fails with ErrorKind::Definition.
  void CreateField(const std::string& name, const std::string& type, int width, int decimals);
  // Writes the new empty table. Over an existing table the new files wait under temporary
  // names until the component closes the table (see the file comment). Answers true.
  bool CreateExec();

  // ---- Navigation (records marked deleted are skipped when the environment hides them) ----
  // In the order of the controlling tag when one is set (a descending tag from its highest key
  // down), else in record-number order.
  void First();
  void GoTop();
  void Next();
  void Skip(int count);
  bool Eof() const;
  uint32_t RecNo() const;     // physical record number of the current record, 0 when none
  uint32_t RecCount() const;  // number of records in the file, deleted ones included
  void Go(uint32_t recno);    // position on a physical record number

  // ---- Editing ----
  void Append();  // new blank record at the end; state Insert
  void Edit();    // state Edit on the current record
  // Writes the record and keeps every tag right; state Browse. Should the index fail after the
  // record was written, the error says so and the table refuses further changes until it is
  // reopened (a reorganisation rebuilds the index).
  void Post();
  void Cancel();  // drops the changes of Append/Edit
  void Delete();  // marks the current record deleted; when hidden, moves to the next record
  void Pack();    // removes records marked deleted for good; rebuilds the tags (exclusive only)
  EditState State() const;
  bool Deleted() const;  // the current record is marked deleted
  // The raw bytes of the current record (the record being edited or inserted in those states;
  // a blank record when there is no current record). Valid until the next operation.
  RecordView CurrentRecord() const;

  // ---- Records made elsewhere (a copy that writes the record bytes itself) ----
  // Whether AppendRecords and StoreMemo can work now: the table is open and writable, its index
  // takes changes, and a table with memo fields has its memo file. When not, Append and SetValue
  // fail with the reason.
  bool CanAppendRecords() const;
  // Appends `count` records of Layout().record_length() bytes each, back to back, as `count`
  // rounds of Append, SetValue and Post that left exactly those bytes would: every tag kept
  // right, the header's count and the end mark written when Post would write them. The bytes
  // are taken as they are (the deletion flag included); memo fields must be blank or hold
  // references that StoreMemo made for these records. Ends on the last record appended, in
  // state Browse. A failure travels to the caller as Post's does.
  void AppendRecords(const uint8_t* records, uint32_t count);
  // Stores `text` in the memo file for a record that AppendRecords is to append and writes the
  // field's reference (kMemoRefSize bytes) to `ref`, as Post stores a memo set by SetValue.
  void StoreMemo(std::string_view text, uint8_t* ref);

  // ---- Field values by name ----
  Value GetValue(const std::string& field) const;
  // Converts the value to the field's type (see conversion.h); ErrorKind::Conversion when it
  // cannot be stored. Puts the table into Edit state if it is in Browse state.
  void SetValue(const std::string& field, const Value& value);
  // The value as text with trailing blanks removed (numbers formatted with their decimals,
  // dates as YYYYMMDD, logicals as "T"/"F", memos as their text).
  std::string AsString(const std::string& field) const;

  // ---- Index tags ----
  // Adds a tag to the production index (named like the table with ".nsx", created when needed;
  // `index_file` is empty or names that file), built over every record, deleted ones included
  // (the FOR condition decides). A tag of the same name is re-created. options: 0 ordinary,
  // 1 unique. A rejected name, key or FOR condition is ErrorKind::Definition and leaves the
  // index as it was. On a table that waits for its replacement (CreateExec, Pack) the tag goes
  // into the new index, which replaces the old one together with the data file.
  void IndexTag(const std::string& index_file, const std::string& tag, const std::string& key,
                int options, bool descending, const std::string& for_condition);
  // IndexTag for each of `tags` in their order, with the same outcome (the same index file,
  // byte for byte; on a failure the same error and the same tags left in the file), but on a
  // table opened exclusively or waiting for its replacement the records are read once for all
  // of them. `starting(i)`, when set, is told when the work on tags[i] begins.
  void IndexTags(const std::string& index_file, const std::vector<IndexDef>& tags,
                 const std::function<void(size_t tag)>& starting = {});
  // The tags of the production index of the open table, in file order (as the file holds
  // them now, also when another program changed them).
  std::vector<IndexDef> IndexDefs() const;
  // For checks and tools: the production index of the open table, nullptr when it has none.
  // Valid until the table closes or is packed; changing it through this pointer is not allowed.
  NsxIndex* ProductionIndex();

  // ---- Replacement of a rewritten table ----
  bool ReplacementPending() const;
  // Drops the new files of a pending replacement; the old table stays as it was and the
  // component is closed.
  void AbandonReplacement();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace xbase
