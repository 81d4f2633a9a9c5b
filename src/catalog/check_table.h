// The check-only counterpart of UpdateTable (update_table.h), for vlup --pruefen: what a run
// would do with one requested table, and why, without changing any file.
#pragma once

#include <string>
#include <vector>

#include "xbase/table.h"

class RunContext;

namespace catalog {

// One line per table examined: the requested table of `cPath` and, for the VARDAT entry, the
// settings tables of the two branch folders. Empty when the name has no catalog entry.
//
// Opens the tables through `table` as UpdateTable does; a table is only opened (shared, then
// for a table that needs a rebuild also exclusively, to tell whether another program holds it)
// and closed again.
std::vector<std::string> CheckTable(RunContext& run, xbase::Table& table, const std::string& cPath,
                                    const std::string& cDatei);

}  // namespace catalog
