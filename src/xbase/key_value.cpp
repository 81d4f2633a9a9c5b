#include "xbase/key_value.h"

#include <bit>
#include <cstring>

namespace xbase {

void EncodeOrderedDouble(double value, uint8_t* out8) {
  if (value == 0) value = 0.0;  // -0 -> +0
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  for (int i = 0; i < 8; ++i) out8[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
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
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | b[i];
  return std::bit_cast<double>(bits);
}

}  // namespace xbase
