// Integers in byte buffers: every width, both byte orders, at every offset within a word (so
// unaligned access shows under the sanitizers), against byte strings written out by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "base/bytes.h"

namespace {

struct WidthCase {
  const char* what;
  unsigned width;
  uint64_t value;
  const char* little;  // the bytes, as escapes
  const char* big;
};

constexpr WidthCase kCases[] = {
    {"16 zero", 2, 0x0000, "\x00\x00", "\x00\x00"},
    {"16 mixed", 2, 0x1234, "\x34\x12", "\x12\x34"},
    {"16 high bit", 2, 0x80FF, "\xFF\x80", "\x80\xFF"},
    {"16 all ones", 2, 0xFFFF, "\xFF\xFF", "\xFF\xFF"},
    {"32 mixed", 4, 0x12345678, "\x78\x56\x34\x12", "\x12\x34\x56\x78"},
    {"32 high bit", 4, 0x80000001, "\x01\x00\x00\x80", "\x80\x00\x00\x01"},
    {"32 all ones", 4, 0xFFFFFFFF, "\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF\xFF"},
    {"64 mixed", 8, 0x0123456789ABCDEFull, "\xEF\xCD\xAB\x89\x67\x45\x23\x01",
     "\x01\x23\x45\x67\x89\xAB\xCD\xEF"},
    {"64 high bit", 8, 0x8000000000000002ull, "\x02\x00\x00\x00\x00\x00\x00\x80",
     "\x80\x00\x00\x00\x00\x00\x00\x02"},
    {"64 all ones", 8, 0xFFFFFFFFFFFFFFFFull, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
     "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
};

uint64_t Read(const WidthCase& c, bool big, const uint8_t* p) {
  switch (c.width) {
    case 2:
      return big ? base::ReadBe16(p) : base::ReadLe16(p);
    case 4:
      return big ? base::ReadBe32(p) : base::ReadLe32(p);
    default:
      return big ? base::ReadBe64(p) : base::ReadLe64(p);
  }
}

void Write(const WidthCase& c, bool big, uint8_t* p) {
  switch (c.width) {
    case 2:
      big ? base::WriteBe16(p, static_cast<uint16_t>(c.value))
          : base::WriteLe16(p, static_cast<uint16_t>(c.value));
      break;
    case 4:
      big ? base::WriteBe32(p, static_cast<uint32_t>(c.value))
          : base::WriteLe32(p, static_cast<uint32_t>(c.value));
      break;
    default:
      big ? base::WriteBe64(p, c.value) : base::WriteLe64(p, c.value);
  }
}

TEST(BytesTest, EveryWidthAndOrderAtEveryOffsetMatchesTheBytes) {
  for (const WidthCase& c : kCases) {
    for (bool big : {false, true}) {
      const std::string expected(big ? c.big : c.little, c.width);
      for (size_t offset = 0; offset < 8; ++offset) {
        const std::string where = std::string(c.what) + (big ? " big-endian" : " little-endian") +
                                  " at offset " + std::to_string(offset);
        // Reading: the value from the bytes, with other bytes around them.
        alignas(8) std::array<uint8_t, 24> buffer;
        buffer.fill(0xA5);
        std::memcpy(buffer.data() + offset, expected.data(), c.width);
        EXPECT_EQ(Read(c, big, buffer.data() + offset), c.value) << where;

        // Writing: exactly the width's bytes change, to the expected ones.
        buffer.fill(0x5A);
        Write(c, big, buffer.data() + offset);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data() + offset), c.width),
                  expected)
            << where;
        for (size_t i = 0; i < buffer.size(); ++i) {
          if (i < offset || i >= offset + c.width) {
            EXPECT_EQ(buffer[i], 0x5A) << where << " " << i;
          }
        }
        EXPECT_EQ(Read(c, big, buffer.data() + offset), c.value) << where << " round trip";
      }
    }
  }
}

TEST(BytesTest, RoundTripsOfSpreadValuesInBothOrders) {
  // Values whose bytes all differ, so a swapped or dropped byte shows.
  uint8_t buffer[9 + 8];
  for (uint64_t seed = 1; seed < 2000; ++seed) {
    const uint64_t v = seed * 0x9E3779B97F4A7C15ull;
    const size_t at = seed % 9;
    base::WriteLe64(buffer + at, v);
    EXPECT_EQ(base::ReadLe64(buffer + at), v);
    EXPECT_EQ(base::ReadLe32(buffer + at), static_cast<uint32_t>(v));
    EXPECT_EQ(base::ReadLe16(buffer + at), static_cast<uint16_t>(v));
    base::WriteBe64(buffer + at, v);
    EXPECT_EQ(base::ReadBe64(buffer + at), v);
    EXPECT_EQ(base::ReadBe32(buffer + at), static_cast<uint32_t>(v >> 32));
    EXPECT_EQ(base::ReadBe16(buffer + at), static_cast<uint16_t>(v >> 48));
  }
}

// The helpers also work in constant expressions (page layouts computed at compile time).
constexpr uint64_t ConstantRoundTrip() {
  uint8_t b[16] = {};
  base::WriteLe16(b + 1, 0xBEEF);
  base::WriteBe32(b + 3, 0xCAFEF00D);
  base::WriteLe64(b + 7, 0x1122334455667788ull);
  return (uint64_t{base::ReadLe16(b + 1)} << 48) ^ (uint64_t{base::ReadBe32(b + 3)} << 16) ^
         base::ReadLe64(b + 7) ^ b[7] ^ (uint64_t{b[3]} << 8);
}
static_assert(ConstantRoundTrip() == ((0xBEEFull << 48) ^ (0xCAFEF00Dull << 16) ^
                                      0x1122334455667788ull ^ 0x88 ^ (0xCAull << 8)));

// Every length up to three words and a bit, the first difference at every position (in a
// low bit and in the top bit of its byte, so that the word compare cannot take a later byte's
// difference for an earlier one), none, and buffers at an odd address.
TEST(BytesTest, SharedLengthFindsTheFirstDifferingByte) {
  std::array<uint8_t, 40> a{};
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(0x41 + i * 7);
  for (size_t n = 0; n <= 27; ++n) {
    for (size_t at = 0; at <= n; ++at) {
      for (const uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}}) {
        SCOPED_TRACE(std::to_string(n) + " bytes, differing at " + std::to_string(at));
        std::array<uint8_t, 40> b = a;
        if (at < n) b[1 + at] ^= flip;
        // A later byte differs as well: only the first difference counts.
        if (at + 3 < n) b[1 + at + 3] ^= 0x10;
        EXPECT_EQ(base::SharedLength(a.data() + 1, b.data() + 1, n), at);
        EXPECT_EQ(base::SharedLength(b.data() + 1, a.data() + 1, n), at);
      }
    }
  }
}

}  // namespace
