// The table components of the glass price list run: the supplier list, the central table of
// each family, the new supplier file and the backup it is filled from. The run owns them for
// its duration; they share the run's table environment.
#pragma once

#include "xbase/environment.h"
#include "xbase/table.h"

namespace prices {

struct PriceTables {
  explicit PriceTables(xbase::Environment& env);

  // The new supplier file (created by CreateEmptyCopy), and the backup it is refilled from.
  xbase::Table TempTable, StruUpTable;
  // The supplier list, and the central tables of families 1 to 4.
  xbase::Table GLTable, GTTable, GPTable, GFTable, GZTable;
  // The central tables of families 5 to 18.
  xbase::Table G6Head, G6Typ, G6Range, G6Geo, G6Preis, G6Opt, G6oCol, G6oPreis, G6Combi, G6PGru,
      G6CSubst, G6Info, G6OeCod, G6Ord;
};

// A new, empty table `cDatei` in `cQPfad` in `TempTable` with exactly the fields of the open
// table `Table` (see temp_table_erzeugen.cpp).
void CreateEmptyCopy(xbase::Table& TempTable, xbase::Table& Table, const std::string& cQPfad,
                     const std::string& cDatei);

}  // namespace prices
