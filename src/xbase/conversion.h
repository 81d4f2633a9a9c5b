// Conversion between Value variants and the bytes of C, N, D and L fields (memo fields hold a
// reference; their text is converted with ValueToMemoText and stored by the memo file).
//
// Writing a value into a field, by the value's kind (rows) and the field's type (columns):
//
// | value \ field | C (width W)             | N (width W, d decimals)     | D              | L |
// |---------------|-------------------------|-----------------------------|----------------|-------------------|
// | Null          | blank                   | blank                       | blank          | blank
// | | text          | cut at W, padded        | number text (1), blank text | YYYYMMDD or    |
// T/Y/J/WAHR/TRUE/  | |               |                         | -> blank; else Conversion   |
// DD.MM.YYYY (2) | JA/YES -> T, F/N/ | |               |                         | | blank -> blank
// | FALSCH/FALSE/NEIN/| |               |                         |                             |
// | NO -> F (3)       | | number        | its text (4); Conversion| rounded half away from zero |
// Conversion     | Conversion        | |               | when wider than W       | to d; Conversion
// when wider |                |                   | |               |                         |
// than W (never asterisks)    |                |                   | | date          | YYYYMMDD
// (empty: blank) | Conversion                  | the date       | Conversion        | | logical |
// "T" / "F"               | Conversion                  | Conversion     | T / F             |
//
// (1) Optional blanks, optional sign, digits with at most one '.' or ',' as decimal separator.
// (2) Blanks around the date are ignored; any other text fails with Conversion.
// (3) Letter case does not matter; blanks around the word are ignored; "" gives a blank field.
// (4) Up to 15 significant digits, no exponent, no trailing zeros after the decimal point.
//
// Reading: C gives the text without trailing blanks; N gives the number, or Null when the
// field is blank; D gives the date, or Null when it is blank or not a valid date; L gives true
// for T, t, Y, y and false for anything else (a blank L field included).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "xbase/field.h"
#include "xbase/value.h"

namespace xbase {

// Writes `value` into the field's bytes at `out` (field.width bytes). Throws
// Error(ErrorKind::Conversion) and leaves `out` untouched when the value cannot be stored.
void EncodeField(const FieldDef& field, const Value& value, uint8_t* out);

// The value of the field's bytes at `data` (not for memo fields).
Value DecodeField(const FieldDef& field, const uint8_t* data);

// The field as text: C without trailing blanks, N with its decimals and no leading blanks,
// D as YYYYMMDD, L as "T"/"F"; blank N and D fields give "" (not for memo fields).
std::string FieldText(const FieldDef& field, const uint8_t* data);

// The text that a value becomes in a memo field (as for a C field without a width limit).
std::string ValueToMemoText(const Value& value, const FieldDef& field);

// The number right-aligned in `width` characters with `decimals` decimals, rounded half away
// from zero; nullopt when it needs more than `width` characters or is not finite.
std::optional<std::string> FormatNumber(double value, int width, int decimals);

// The same, written into the `width` bytes at `out`; false (and `out` untouched) when the
// number does not fit.
bool FormatNumberInto(double value, int width, int decimals, char* out);

// A number typed as text: blanks, sign, digits, one '.' or ',' as separator.
std::optional<double> ParseNumberText(std::string_view text);

// The number of an N field's stored text (leading blanks, sign, digits, '.', digits; reading
// stops at any other character). `blank` tells whether the field holds only blanks.
double ParseNumberField(const uint8_t* data, size_t width, bool* blank);

// "NAME (N 7,2)" for messages.
std::string DescribeField(const FieldDef& field);

}  // namespace xbase
