// The rebuild of one table whose verdict asks for it.
#pragma once

#include <string>

#include "structure/table_definition.h"
#include "xbase/table.h"

class RunContext;

namespace structure {

// Rebuilds `cDatei` (without extension) in `cPath` under `definition`: its files are copied into
// `old_folder` first, then the new table is created in `table` as a pending replacement of the
// old one and the records are migrated from the old copy (MigrateRecords). Without a complete
// old copy, or with the reorganisation of the tags only, the table keeps its structure and its
// index file goes. Afterwards `table` is open for exclusive use (new or old table) unless the
// rebuild failed; a failure of the table is reported and counted, one of the whole folder
// (see run/failure_cause.h) is thrown on.
void RebuildTable(RunContext& run, xbase::Table& table, const std::string& cPath,
                  const std::string& cDatei, const TableDefinition& definition,
                  const std::string& old_folder);

}  // namespace structure
