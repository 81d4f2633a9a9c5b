// The glass price list families: for each kind of supplier price list the file suffix, the
// central table whose structure it takes, the component that holds that table, and the tags
// built on the supplier files. Processing order is the order of Families().
//
// The tags deliberately differ from those of the central tables: ascending, without options
// and without FOR condition (they index every record); family 6 keys GLIND on
// str(brechindex,5,3) like family 1; family 2 has the single tag "gpind"; families 3 and 5
// have none, so their files get no index file at all.
#pragma once

#include <span>
#include <string_view>

#include "xbase/table.h"

namespace prices {

struct PriceTables;

struct PriceTag {
  std::string_view name;
  std::string_view key;
};

struct PriceFamily {
  int number;                       // 1 to 18, processing order
  std::string_view suffix;          // the supplier file is <short code><suffix>.dbf
  std::string_view backup_suffix;   // the same name as spelled for the backup copy
  xbase::Table PriceTables::*tmpl;  // the component that holds the central table
  std::string_view central_table;   // file name of the central table in the data folder
  std::span<const PriceTag> tags;   // built in this order on the supplier file
  // The central table is opened again for every supplier (the first four stay open for the
  // whole run, as the supplier list does).
  bool reopen_per_supplier;
};

std::span<const PriceFamily> Families();

// File name of the supplier list in the data folder.
inline constexpr std::string_view kSupplierList = "GLASLIEF.DBF";
// The field of the supplier list that holds the short code.
inline constexpr std::string_view kShortCodeField = "kuerzel";

}  // namespace prices
