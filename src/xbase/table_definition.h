// The definition of a new table (Table::CreateNew, CreateField, CreateExec): the fields are
// collected and checked one by one, then the new empty file set is written under temporary
// names as a replacement of the table at the definition's path (replacement.h). Putting the
// new files in place is left to the replacement and the table component that holds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "xbase/field.h"
#include "xbase/replacement.h"
#include "xbase/table_files.h"

namespace xbase {

class TableDefinition {
 public:
  // Starts a definition for the file path without extension; driver must be kDriverNsx.
  // Drops a definition that was not written.
  void Start(const std::string& path_without_extension, int driver, int field_count);
  // Adds one field; a definition the format cannot hold fails with ErrorKind::Definition.
  void AddField(const std::string& name, const std::string& type, int width, int decimals);
  bool started() const { return defining_; }

  // Checks that the definition is complete (every field announced by Start, records of at
  // most 65535 bytes) and answers the files of the table it defines.
  TableFiles Target() const;
  // Writes the new empty table for `target` (from Target()) under temporary names and answers
  // the replacement that holds them with its locks; the old table stays as it was. On failure
  // the new files are removed. The definition stays until Finish().
  std::unique_ptr<Replacement> WriteNewFiles(const TableFiles& target) const;
  // Ends the definition once its files are written.
  void Finish();

 private:
  void CheckComplete() const;

  bool defining_ = false;
  std::string path_;
  int count_ = 0;
  std::vector<FieldDef> fields_;
};

}  // namespace xbase
