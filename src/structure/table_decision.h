// What the update does with one table of a data folder: the verdict (table_verdict.h) acted
// on, told to the protocol, the tally and the user.
#pragma once

#include <string>
#include <vector>

#include "structure/table_definition.h"
#include "xbase/table.h"
#include "xbase/table_claim.h"

class RunContext;

namespace structure {

struct Decision {
  // The table is to be created or rebuilt (or gets its tags anew).
  bool changed = false;
  // Holds the table against other programs (see xbase/table_claim.h); a caller keeps it until
  // a changed table is in place.
  xbase::TableClaim claim;
};

// Judges `cDatei` in `cTabPath` against `definition` and the tag names `IndexNames` (`tags`:
// their definitions, for the check of the index) and records what follows: a protocol line, a
// note in the tally, a message for a table that is skipped or damaged. `table` is the component
// the judgement opens the table with; it is closed again.
Decision DecideTable(RunContext& run, xbase::Table& table, const std::string& cTabPath,
                     const std::string& cDatei, const TableDefinition& definition,
                     const std::vector<std::string>& IndexNames,
                     const std::vector<xbase::IndexDef>& tags);

}  // namespace structure
