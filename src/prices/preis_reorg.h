// The glass price list run.
#pragma once

class RunContext;

namespace prices {

// Brings every supplier's price list files in the data folder's "preise" folder to the
// structure of the central glass tables (see preis_reorg.cpp). The run owns its tables
// (price_tables.h) and closes them at its end.
void ReorganisePriceLists(RunContext& run);

}  // namespace prices
