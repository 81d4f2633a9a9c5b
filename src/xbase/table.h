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
#include <memory>
#include <string>
#include <vector>

#include "xbase/environment.h"
#include "xbase/field.h"
#include "xbase/value.h"

namespace xbase {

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
  const std::string& DatabaseName() const;
  void SetTableName(const std::string& name);  // with or without ".dbf", any letter case
  const std::string& TableName() const;        // as it was set
  void SetTableType(TableType type);
  void SetExclusive(bool exclusive);
  bool Exclusive() const;
  // The controlling tag by name; empty means physical record order (the default).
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
  void Post();    // writes the record and keeps every tag right; state Browse
  void Cancel();  // drops the changes of Append/Edit
  void Delete();  // marks the current record deleted; when hidden, moves to the next record
  void Pack();    // removes records marked deleted for good; rebuilds the tags (exclusive only)
  EditState State() const;
  bool Deleted() const;  // the current record is marked deleted
  // The raw bytes of the current record (the record being edited or inserted in those states;
  // a blank record when there is no current record). Valid until the next operation.
  RecordView CurrentRecord() const;

  // ---- Field values by name ----
  Value GetValue(const std::string& field) const;
  // Converts the value to the field's type (see conversion.h); ErrorKind::Conversion when it
  // cannot be stored. Puts the table into Edit state if it is in Browse state.
  void SetValue(const std::string& field, const Value& value);
  // The value as text with trailing blanks removed (numbers formatted with their decimals,
  // dates as YYYYMMDD, logicals as "T"/"F", memos as their text).
  std::string AsString(const std::string& field) const;

  // ---- Index tags ----
  // Adds a tag to the index file `index_file` (empty: the production index, named like the
  // table with ".nsx", created when needed). options: 0 ordinary, 1 unique.
  void IndexTag(const std::string& index_file, const std::string& tag, const std::string& key,
                int options, bool descending, const std::string& for_condition);
  // The tags of the production index of the open table, in file order.
  std::vector<IndexDef> IndexDefs() const;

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
