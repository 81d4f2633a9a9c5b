// The update of one requested table of a data folder against its catalog entry.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "xbase/table.h"
#include "xbase/table_claim.h"

class RunContext;

namespace catalog {

// Brings the table requested as `cDatei` in `cTabPath` up to its catalog entry: judged
// (structure::DecideTable), rebuilt when it differs (old copies into `old_folder`), its
// tags built, then the entry's step after a rebuild. The settings table also brings the copies
// of the two branch folders along, each once per run (`branch_tables_done`: the branch folders
// judged so far). `table` is the component the tables are worked on with; a rebuilt table is
// left in it, to be put in place when it is closed; the claims that hold the changed tables are
// added to `claims`, to be let go after that. Answers whether a table was changed; false for a
// name without an entry.
bool UpdateTable(RunContext& run, xbase::Table& table, const std::string& cTabPath,
                 const std::string& old_folder, const std::string& cDatei,
                 std::vector<xbase::TableClaim>& claims, std::set<std::string>& branch_tables_done);

}  // namespace catalog
