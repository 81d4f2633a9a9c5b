/*
 * Converts decimal text to doubles and doubles to fixed-width decimal text. Reading gathers the
 * digits into an integer and divides once by a power of ten, leaving longer input to strtod.
 * Writing first splits the value into decimal digits and an exponent, then rounds, checks the fit
 * and lays out characters on those digits alone, so binary arithmetic cannot disturb the rounding.
 * The calls share no mutable state.
 */
#include "xbase/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace xbase {

namespace {

// Powers of ten that a double holds exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr uint64_t kExactMantissa = uint64_t{1} << 53;

// The decimal digits of a positive finite value: value = 0.d1 d2 ... dn * 10^exponent,
// d1 != 0, at most 16 digits (the shortest spelling that reads back as the same double, cut
// to 16 significant digits when it needs 17).
struct Decimal {
  // Room for the 17 digits a first spelling can have, and for the extra digit of a rounding carry.
  char digits[24];
  int count = 0;
  int exponent = 0;
};

Decimal Digits(double magnitude) {
  Decimal d;
  char buf[64];
  auto spell = [&](bool shortest) {
    auto r =
        shortest
            ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 15);
    const char* end = r.ptr;
    d.count = 0;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p) {
      if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    }
    int e = 0;
    // from_chars accepts a '-' but no '+', so a plus sign is stepped over.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, e);
    // Scientific form has one digit before the point, Decimal has none: 2.675 is 2.675e+00, hence
    // digits 2675 and exponent 1.
    d.exponent = e + 1;
  };
  spell(true);
  if (d.count > 16) spell(false);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;  // trailing zeros carry nothing
  return d;
}

}  // namespace

double ParseNumericText(const uint8_t* text, size_t length) {
  size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  bool negative = false;
  if (i < length && text[i] == '-') {
    negative = true;
    ++i;
  }
  uint64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
  bool exact = true;
  const size_t start = i;
  for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    // Tested before the multiplication, so an exact mantissa stays below 2^53; once the flag is
    // cleared, a wrapped mantissa does no harm because it is not used.
    if (mantissa >= kExactMantissa / 10) exact = false;
    mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  if (i < length && text[i] == '.') {
    ++i;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i, ++digits, ++decimals) {
      if (mantissa >= kExactMantissa / 10) exact = false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
    }
  }
  if (digits == 0) return 0.0;
  double value;
  // Both operands are exact doubles here, so the division rounds just once; kPow10 ends at index
  // 22.
  if (exact && decimals < 23) {
    value = static_cast<double>(mantissa) / kPow10[decimals];
  } else {
    // Long digit strings: let the library round the decimal text.
    const std::string copy(reinterpret_cast<const char*>(text + start), i - start);
    value = std::strtod(copy.c_str(), nullptr);
  }
  return negative ? -value : value;
}

// Writes no terminating NUL; a width below 1 leaves `out` untouched.
void FormatStr(double value, int width, int decimals, char* out) {
  if (width < 1) return;
  if (decimals < 0) decimals = 0;
  const int int_positions = decimals > 0 ? width - decimals - 1 : width;
  if (!std::isfinite(value) || int_positions <= 0) {
    std::memset(out, '*', static_cast<size_t>(width));
    return;
  }
  bool negative = value < 0;
  Decimal d;
  if (value != 0) d = Digits(std::fabs(value));

  // Keep the digits down to the place 10^-decimals; round half away from zero on the rest.
  const int keep = d.exponent + decimals;
  // The first digit lies beyond the place after the last one kept: 0.004 with 1 decimal has keep
  // -1 and becomes zero.
  if (keep < 0) {
    d.count = 0;
  } else if (keep < d.count) {
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
      int k = keep - 1;
      while (k >= 0 && d.digits[k] == '9') d.digits[k--] = '0';
      if (k >= 0) {
        ++d.digits[k];
      } else {
        // All kept digits were 9, or none was kept: 9.99 with 1 decimal turns 99 into 00, then 100
        // with exponent 2, giving 10.0.
        std::memmove(d.digits + 1, d.digits, static_cast<size_t>(d.count));
        d.digits[0] = '1';
        ++d.count;
        ++d.exponent;
      }
    }
  }
  bool zero = true;
  for (int k = 0; k < d.count; ++k) zero = zero && d.digits[k] == '0';
  if (zero) {
    negative = false;
    d.count = 0;
    d.exponent = 0;
  }

  const int int_digits = d.exponent > 0 ? d.exponent : 1;
  if (int_digits + (negative ? 1 : 0) > int_positions) {
    std::memset(out, '*', static_cast<size_t>(width));
    return;
  }
  std::memset(out, ' ', static_cast<size_t>(width));
  auto digit_at = [&](int index) { return index >= 0 && index < d.count ? d.digits[index] : '0'; };
  char* p = out + (int_positions - int_digits);
  // The fit check above has left a position free for the sign.
  if (negative) p[-1] = '-';
  for (int k = 0; k < int_digits; ++k) *p++ = d.exponent > 0 ? digit_at(k) : '0';
  if (decimals > 0) {
    *p++ = '.';
    // Indexes outside the digits read as '0': 0.05 has digit 5 and exponent -1, so j = 1 gives
    // index -1 ('0') and j = 2 gives index 0 ('5').
    for (int j = 1; j <= decimals; ++j) *p++ = digit_at(d.exponent - 1 + j);
  }
}

}  // namespace xbase
