/*
 * Maps a double to eight bytes whose byte order is the numeric order, and back: negative values
 * have all bits inverted, others just the sign bit, so -1 starts with hex 40, 0 with 80 and 1 with
 * BF.
 */
#include "xbase/key_value.h"

#include <bit>
#include <cstring>

#include "base/bytes.h"

namespace xbase {

void EncodeOrderedDouble(double value, uint8_t* out8) {
  // Otherwise the two zeros, equal as numbers, would get different keys.
  if (value == 0) value = 0.0;  // -0 -> +0
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  base::WriteBe64(out8, bits);
  if (negative) {
    for (int i = 0; i < 8; ++i) out8[i] = static_cast<uint8_t>(~out8[i]);
  } else {
    out8[0] ^= 0x80;
  }
}

double DecodeOrderedDouble(const uint8_t* in8) {
  uint8_t b[8];
  std::memcpy(b, in8, 8);
  if (b[0] & 0x80) {
    b[0] &= 0x7F;
  } else {
    for (uint8_t& x : b) x = static_cast<uint8_t>(~x);
  }
  return std::bit_cast<double>(base::ReadBe64(b));
}

}  // namespace xbase
