// What a failed rebuild does with the new table it was writing, shared by the structure update
// and the glass price lists: the table that was there before must survive.
#pragma once

#include <string>
#include <string_view>

#include "xbase/table.h"

class RunContext;

namespace structure {

// Drops the new files of `table`: a pending replacement is abandoned (never completed by a
// close), a table without one is closed. When that fails, the protocol says so as
// "<shown>: die neue <noun> konnte nicht verworfen werden (<reason>)" and the answer is false.
bool DropNewTable(RunContext& run, xbase::Table& table, const std::string& shown,
                  std::string_view noun);

}  // namespace structure
