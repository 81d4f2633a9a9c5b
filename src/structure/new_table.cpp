#include "structure/new_table.h"

#include <exception>

#include "run/fortschritt.h"

namespace structure {

bool DropNewTable(TFortschritt& run, xbase::Table& table, const std::string& shown,
                  std::string_view noun) {
  try {
    if (table.ReplacementPending()) {
      table.AbandonReplacement();
    } else {
      table.Close();
    }
    return true;
  } catch (const std::exception& e) {
    run.Protokolliere(shown + ": die neue " + std::string(noun) +
                      " konnte nicht verworfen werden (" + Protokoll::Reason(e) + ")");
    return false;
  }
}

}  // namespace structure
