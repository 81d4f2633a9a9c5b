// Writing the demo's tables through the table engine: in the structure of the schema
// catalog (for the release) or in an older structure of it (for the data to be updated).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sample_values.h"
#include "xbase/value.h"

namespace demo {

// A value for one field of one row; nullopt-like Null keeps the generated sample.
using RowOverride = std::function<xbase::Value(int row, const FieldDef& field)>;

struct DemoTable {
  std::string stem;  // file name without extension
  std::vector<FieldDef> fields;
  int rows = 0;
  std::vector<std::pair<std::string, std::string>> tags;  // name, key expression
  RowOverride override_value;                             // may be empty
  std::function<bool(int row)> deleted;                   // rows marked deleted; may be empty
};

// The fields and tags of the catalog entry with this request name (upper case).
DemoTable CatalogTable(const std::string& request, const std::string& stem, int rows);

// The same table as an older release had it: the last fields of the definition did not exist
// yet, and the first wide character field was five characters narrower.
DemoTable OlderStructure(DemoTable table);

// Writes folder/stem.dbf (and the memo and long-name files the engine makes) with the rows;
// tags whose key the engine cannot build are left out. Answers the number of tags built.
int WriteDemoTable(const std::string& folder, const DemoTable& table);

}  // namespace demo
