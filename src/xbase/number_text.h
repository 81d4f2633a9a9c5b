// Numbers as text the way xBase writes them: the text of N fields and the result of str().
#pragma once

#include <cstddef>
#include <cstdint>

namespace xbase {

// The value of the text of an N field: leading blanks skipped, an optional '-', digits, an
// optional '.' and digits; reading stops at the first other character. No digits (a blank
// field, "***") give 0. The value is the digits as an integer divided by the power of ten of
// the decimals read, which is the correctly rounded double for every ordinary field width.
double ParseNumericText(const uint8_t* text, size_t length);

// Writes exactly `width` characters (width >= 1): `value` right-aligned with `decimals`
// decimals (0 = no decimal point), padded with blanks on the left, no leading zeros, no '+'.
// Rounding is half away from zero on the value's shortest decimal spelling (so 1.005 gives
// "1.01" although the double lies just below), with at most 16 significant digits; further
// positions print as 0. A value that rounds to zero gets no minus sign; "0." precedes the
// decimals of a value below 1. When the digits and a needed minus sign do not fit into the
// integer positions (width - decimals - 1, or width without decimals), or those positions are
// 0 or fewer, the result is `width` asterisks; so is a value that is not finite.
void FormatStr(double value, int width, int decimals, char* out);

}  // namespace xbase
