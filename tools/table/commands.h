// The three commands of vlup-table, each on a table that the caller has opened shared. Each
// writes to `out` and answers the program's exit status.
#pragma once

#include <ostream>
#include <string>

#include "xbase/table.h"

namespace table_tool {

// JSON: the file header, the fields and the tags of the production index.
int Info(xbase::Table& table, const std::string& path, std::ostream& out);
// One JSON object per record, deleted ones included (the environment must show them).
int Dump(xbase::Table& table, std::ostream& out);
// The differences between the index and the data, one per line: 0 without, 1 with any.
int Check(xbase::Table& table, std::ostream& out);

}  // namespace table_tool
