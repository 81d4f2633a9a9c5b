/*
 * Finds out by trial: it writes a table, opens it exclusively, adds a tag and looks whether the
 * table then lists an index; a std::exception anywhere on the way counts as no.
 */
#include "support/index_probe.h"

#include "support/xbase_tables.h"
#include "xbase/environment.h"

namespace testing_support {

bool IndexTagsSupported(const std::string& scratch_folder) {
  try {
    WriteTable(scratch_folder, "probe", {{{"A", 'C', 5}}, {{std::string("x")}}, {}, {}});
    xbase::Environment env;
    xbase::Table table(env);
    table.SetDatabaseName(scratch_folder);
    table.SetTableName("probe.dbf");
    table.SetExclusive(true);
    table.Open();
    table.IndexTag("", "PROBE", "A", 0, false, ".not. DELETED()");
    return !table.IndexDefs().empty();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace testing_support
