// The protocol's words for what the salvage read of a table found and repaired
// (xbase/salvage_read.h): one text per repair, with counts, never values.
#pragma once

#include <string>
#include <vector>

#include "xbase/salvage_read.h"

namespace structure {

// The repairs of the data file itself (records the header's count hid or claimed, a cut-off
// last record, bytes behind the records); empty when there are none.
std::vector<std::string> DataFileRepairs(const xbase::SalvageReport& report);

// Every repair the salvage read made, the data file's first, then index, memo and long names.
// `recovered`: the fields matched by the first 10 characters of their names ("A -> B, ..."),
// empty when none.
std::vector<std::string> RepairTexts(const xbase::SalvageReport& report,
                                     const std::string& recovered);

}  // namespace structure
