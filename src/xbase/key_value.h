// Key values as index files hold them: the key types and the 8-byte ordered form of numbers
// and dates.
//
// Ordered double (numeric and date keys), 8 bytes:
//   | bytes 0..7 | the IEEE-754 double in big-endian order (sign and exponent first), with the |
//   |            | top bit flipped when the value is >= 0 (-0 counts as +0), or every bit     |
//   |            | inverted when it is negative                                               |
// Unsigned byte comparison of two encodings orders them as the numbers. A date key is the
// Julian day number as a double; the empty date is 0 and sorts before every date.
#pragma once

#include <cstdint>

namespace xbase {

enum class KeyType : uint16_t {
  Character = 0x0400,
  Numeric = 0x0008,
  Date = 0x0020,
  Logical = 0x0080,
};

// The byte that trailing compression drops from leaf entries: blank for character keys,
// 0x00 for the others.
inline uint8_t TrailingByte(KeyType type) {
  return type == KeyType::Character ? 0x20 : 0x00;
}

void EncodeOrderedDouble(double value, uint8_t* out8);
double DecodeOrderedDouble(const uint8_t* in8);

}  // namespace xbase
