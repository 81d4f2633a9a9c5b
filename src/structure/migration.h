// The record migration of a rebuilt table.
#pragma once

#include <string>

#include "xbase/table.h"

class RunContext;

namespace structure {

// Carries the records of `cDatei` (without extension) over from its old copy in `folder` into
// the new table open in `table` (a pending replacement of the old one). Records marked deleted
// stay behind; repairs and lost values are reported and noted in the run's tally. A failure is
// reported and counted: the new table is dropped and the old one opened again for exclusive use.
void MigrateRecords(RunContext& run, xbase::Table& table, const std::string& folder,
                    const std::string& cDatei);

}  // namespace structure
