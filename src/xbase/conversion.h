// Conversion between Value variants and the bytes of C, N, D and L fields (memo fields hold a
// reference; their text is converted with ValueToMemoText and stored by the memo file).
//
// Writing a value into a field, by the value's kind (rows) and the field's type (columns).
// "Conversion" means Error(ErrorKind::Conversion), with the field's bytes left as they were;
// a field of any other type (a memo field) is left blank by Null and fails with Conversion for
// every other value. "Blank text" holds nothing but blanks and tabs.
//
// clang-format off
//
//         | C (width W)         | N or F (width W, d  | D                   | L
//         |                     | decimals)           |                     |
// --------+---------------------+---------------------+---------------------+--------------------
// Null    | blank               | blank               | blank               | blank
// --------+---------------------+---------------------+---------------------+--------------------
// text    | cut at W, padded    | blank text: blank;  | blank text: blank;  | blank text: blank;
//         | with blanks         | number text (1):    | YYYYMMDD or         | T, Y, J, WAHR,
//         |                     | written as a        | D.M.YYYY or D.M.YY  | TRUE, JA, YES, .T.:
//         |                     | number; other text: | (2): the date;      | T; F, N, FALSCH,
//         |                     | Conversion          | other: Conversion   | FALSE, NEIN, NO,
//         |                     |                     |                     | .F.: F (3); other
//         |                     |                     |                     | text: Conversion
// --------+---------------------+---------------------+---------------------+--------------------
// number  | its text (4),       | rounded half away   | Conversion          | 0: F; any other
//         | padded with blanks; | from zero to d      |                     | number: T
//         | Conversion when     | decimals,           |                     |
//         | wider than W or not | right-aligned;      |                     |
//         | finite              | Conversion when     |                     |
//         |                     | wider than W (never |                     |
//         |                     | asterisks) or not   |                     |
//         |                     | finite              |                     |
// --------+---------------------+---------------------+---------------------+--------------------
// date    | YYYYMMDD (5) cut at | Conversion          | YYYYMMDD (5)        | Conversion
//         | W, padded with      |                     |                     |
//         | blanks              |                     |                     |
// --------+---------------------+---------------------+---------------------+--------------------
// logical | T or F, padded with | Conversion          | Conversion          | T or F
//         | blanks              |                     |                     |
//
// clang-format on
//
// (1) Blanks or tabs around it are ignored; an optional sign (+ or -), at least one digit, at
//     most one '.' or ',' as the decimal separator, then optionally an exponent ('e' or 'E', an
//     optional sign, at least one digit: "1e3", "-2,5E-2"), nothing else.
// (2) Blanks or tabs around the date are ignored; day and month of D.M.YYYY have one or two digits,
//     the year four or two (see ExpandTwoDigitYear); a day that is not in the calendar fails with
//     Conversion.
// (3) Letter case does not matter; blanks or tabs around the word are ignored.
// (4) No exponent and no trailing zeros after the decimal point; below 10^15 rounded to 15
//     significant digits, from 10^15 on the whole number; -0 is written as 0.
// (5) The empty date gives a blank field; a day outside the years 1 to 9999 fails with
//     Conversion.
//
// Reading: C gives the text without trailing blanks; N gives the number, or Null when the
// field is blank; D gives the date, or Null when it is blank or not a valid date; L gives Null
// for a blank (or '?', a field never set), true for T, t, Y, y and false for anything else. So a
// blank logical stays blank when it is copied, into a logical field or a text field alike.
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

// The year of a date written with two digits ("15.01.20"): the year ending in those digits in
// the hundred years from 50 years before `current_year` to 49 years after it (in 2026: 20 is
// 2020, 76 is 1976, 75 is 2075). This is how the shop's desktop programs read a two-digit year
// typed into a date, so a date kept as text turns into the day its writer saw.
int ExpandTwoDigitYear(int two_digits, int current_year);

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
