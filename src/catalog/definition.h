// Loading one catalog entry into the run: the field-definition buffer, the tag names that
// the comparison looks for, and the data file's stem.
#pragma once

#include <string>
#include <vector>

#include "catalog/entry.h"
#include "xbase/table.h"

class TFortschritt;

namespace catalog {

// Clears the field-definition buffer and appends the entry's fields in order.
void LoadFields(TFortschritt& run, const Entry& entry);

// The entry's tag names in tag order; one empty name for an entry without tags.
std::vector<std::string> TagNames(const Entry& entry);
// The entry's tags as the update makes them (key, FOR condition, order), for the index check.
std::vector<xbase::IndexDef> TagDefinitions(const Entry& entry);

// The stem of the data file: the entry's fixed stem, or the upper-case request name for the
// entries whose stem is the request name (the request kundett gives KUNDETT).
std::string FileStem(const Entry& entry, const std::string& upper_request);

}  // namespace catalog
