/*
 * Discards a failed new table and turns a std::exception on the way into a protocol line and
 * false.
 */
#include "structure/new_table.h"

#include <exception>

#include "run/run_context.h"

namespace structure {

bool DropNewTable(RunContext& run, xbase::Table& table, const std::string& shown,
                  std::string_view noun) {
  try {
    // Closing a pending replacement would complete it and put the new table over the old one.
    if (table.ReplacementPending()) {
      table.AbandonReplacement();
    } else {
      table.Close();
    }
    return true;
  } catch (const std::exception& e) {
    run.Log(shown + ": die neue " + std::string(noun) + " konnte nicht verworfen werden (" +
            Protocol::Reason(e) + ")");
    return false;
  }
}

}  // namespace structure
