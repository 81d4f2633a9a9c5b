#include "base/crc32.h"

#include <array>

namespace base {

namespace {

// Eight tables: kTables[0] is the usual byte table; kTables[k][i] is the CRC of byte i followed
// by k zero bytes. With them eight bytes are folded in per step instead of one ("slicing by
// eight"), which makes the checksum of a large backup several times faster; the result is the
// same as byte by byte.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    for (size_t k = 1; k < t.size(); ++k) t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
  }
  return t;
}

constexpr Tables kTables = MakeTables();

// One step of eight bytes on the register c (without the start and final XOR).
inline uint32_t Step8(uint32_t c, const uint8_t* p) {
  // The first four bytes as a little-endian word, read byte by byte so that any alignment and
  // any host byte order give the same result.
  const uint32_t low =
      c ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
  return kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
         kTables[4][low >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^
         kTables[0][p[7]];
}

uint32_t Register(uint32_t c, const uint8_t* data, size_t size) {
  size_t i = 0;
  for (; i + 8 <= size; i += 8) c = Step8(c, data + i);
  for (; i < size; ++i) c = kTables[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c;
}

// Large inputs go in blocks of three lanes of kLane bytes, one register per lane, stepped
// together: each step waits for the one before in its own lane only, so the processor works
// on three at once, where one lane alone is bound by the time of its table look-ups.
//
// The lanes are joined by arithmetic on the registers. Processing bytes is linear: the
// register after lane a then lane b, started from c, equals Shift(register after a) XOR the
// register of b started from 0, where Shift is what kLane zero bytes do to a register. Shift
// is linear too, so it is four tables of 256 entries, one per byte of the register.
constexpr size_t kLane = 4096;

struct LaneShift {
  std::array<std::array<uint32_t, 256>, 4> tables{};

  LaneShift() {
    // The operator of n zero bytes as the images of the 32 register bits; one zero byte first,
    // then doubled until it covers kLane bytes (a power of two).
    std::array<uint32_t, 32> columns{};
    for (int bit = 0; bit < 32; ++bit) {
      const uint32_t c = uint32_t{1} << bit;
      columns[bit] = kTables[0][c & 0xFF] ^ (c >> 8);
    }
    for (size_t n = 1; n < kLane; n *= 2) {
      std::array<uint32_t, 32> twice{};
      for (int bit = 0; bit < 32; ++bit) twice[bit] = Apply(columns, columns[bit]);
      columns = twice;
    }
    for (int byte = 0; byte < 4; ++byte) {
      for (uint32_t value = 0; value < 256; ++value) {
        tables[byte][value] = Apply(columns, value << (8 * byte));
      }
    }
  }

  static uint32_t Apply(const std::array<uint32_t, 32>& columns, uint32_t c) {
    uint32_t image = 0;
    for (int bit = 0; bit < 32; ++bit) {
      if ((c >> bit) & 1) image ^= columns[bit];
    }
    return image;
  }

  uint32_t operator()(uint32_t c) const {
    return tables[0][c & 0xFF] ^ tables[1][(c >> 8) & 0xFF] ^ tables[2][(c >> 16) & 0xFF] ^
           tables[3][c >> 24];
  }
};

const LaneShift& Shift() {
  static const LaneShift shift;
  return shift;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size) {
  return Crc32Extend(0, data, size);
}

uint32_t Crc32Extend(uint32_t crc, const uint8_t* data, size_t size) {
  uint32_t c = crc ^ 0xFFFFFFFFu;
  size_t i = 0;
  if (size >= 3 * kLane) {
    const LaneShift& shift = Shift();
    for (; i + 3 * kLane <= size; i += 3 * kLane) {
      const uint8_t* a = data + i;
      const uint8_t* b = a + kLane;
      const uint8_t* d = b + kLane;
      uint32_t ca = c;
      uint32_t cb = 0;
      uint32_t cd = 0;
      for (size_t j = 0; j < kLane; j += 8) {
        ca = Step8(ca, a + j);
        cb = Step8(cb, b + j);
        cd = Step8(cd, d + j);
      }
      c = shift(shift(ca) ^ cb) ^ cd;
    }
  }
  return Register(c, data + i, size - i) ^ 0xFFFFFFFFu;
}

}  // namespace base
