// Real-looking field values for the demo tables: German names with umlauts, streets, towns,
// phone numbers, dates, amounts and memo texts, chosen by the field's name and type. The
// same table, row and field always give the same value.
#pragma once

#include <string>

#include "xbase/field.h"
#include "xbase/value.h"

namespace demo {

struct FieldDef {
  std::string name;
  xbase::FieldType type;
  int width;
  int decimals;
};

// The value of `field` in row `row` (from 0) of table `table`. Text comes as Windows-1252,
// as the tables store it, and fits the field's width; numbers fit width and decimals.
xbase::Value SampleValue(const std::string& table, int row, const FieldDef& field);

// UTF-8 text as a table stores it (Windows-1252), cut to `width` characters.
std::string TableText(const std::string& utf8, int width);

}  // namespace demo
