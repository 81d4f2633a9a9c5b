// One catalog entry as the structure layer takes it: the table's definition, the tag names that
// the comparison looks for, and the data file's stem.
#pragma once

#include <string>
#include <vector>

#include "catalog/entry.h"
#include "structure/table_definition.h"
#include "xbase/table.h"

namespace catalog {

// The entry's fields in order.
structure::TableDefinition Definition(const Entry& entry);

// The entry's tag names in tag order; one empty name for an entry without tags.
std::vector<std::string> TagNames(const Entry& entry);
// The entry's tags as the update makes them (key, FOR condition, order), for the index check.
std::vector<xbase::IndexDef> TagDefinitions(const Entry& entry);

// The stem of the data file: the entry's fixed stem, or the upper-case request name for the
// entries whose stem is the request name (the request kundett gives KUNDETT).
std::string FileStem(const Entry& entry, const std::string& upper_request);

}  // namespace catalog
