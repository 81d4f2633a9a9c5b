// The CRC-32 that the .lfn files and the replacement journals carry: values that files on disk
// already hold must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/crc32.h"

namespace {

uint32_t Crc(const std::string& s) {
  return base::Crc32(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

TEST(Crc32Test, KnownValues) {
  struct Case {
    std::string text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string(1, '\0'), 0xD202EF8Du},
      {std::string(32, '\0'), 0x190A55ADu},
      {std::string(32, '\xFF'), 0xFF6CAB0Bu},
  };
  for (const Case& c : cases) EXPECT_EQ(Crc(c.text), c.crc) << "\"" << c.text << "\"";
}

TEST(Crc32Test, EveryByteAndPositionCounts) {
  // A change of any single bit anywhere changes the checksum (CRC-32 finds every single-bit
  // error), and a null pointer with no bytes is the empty input.
  std::string text = "KUNDNR NAME VORNAME STRASSE PLZ ORT";
  const uint32_t original = Crc(text);
  for (size_t i = 0; i < text.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      text[i] = static_cast<char>(text[i] ^ (1 << bit));
      EXPECT_NE(Crc(text), original) << i << " " << bit;
      text[i] = static_cast<char>(text[i] ^ (1 << bit));
    }
  }
  EXPECT_EQ(base::Crc32(nullptr, 0), 0u);
}

// A file read piece by piece (a backup's manifest checksums big tables that way) gives the
// checksum of the whole, wherever the pieces are cut.
TEST(Crc32Test, PiecesGiveTheChecksumOfTheWhole) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += static_cast<char>((i * 37) & 0xFF);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const uint32_t whole = Crc(text);
  for (size_t cut : {size_t{0}, size_t{1}, size_t{7}, size_t{500}, size_t{999}, size_t{1000}}) {
    const uint32_t first = base::Crc32(bytes, cut);
    EXPECT_EQ(base::Crc32Extend(first, bytes + cut, text.size() - cut), whole) << cut;
  }
  uint32_t byte_by_byte = 0;
  for (size_t i = 0; i < text.size(); ++i)
    byte_by_byte = base::Crc32Extend(byte_by_byte, bytes + i, 1);
  EXPECT_EQ(byte_by_byte, whole);
}

// The checksum folds several bytes per step; it must equal the plain bit-by-bit definition for
// every length around the step's size and at every alignment of the first byte.
TEST(Crc32Test, AgreesWithTheBitwiseDefinitionAtEveryLengthAndAlignment) {
  const auto bitwise = [](const uint8_t* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
      c ^= data[i];
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  };
  std::vector<uint8_t> bytes(200);
  uint32_t seed = 12345;
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  for (size_t offset = 0; offset < 8; ++offset) {
    for (size_t size = 0; size + offset <= 70; ++size) {
      EXPECT_EQ(base::Crc32(bytes.data() + offset, size), bitwise(bytes.data() + offset, size))
          << offset << " " << size;
    }
  }
  EXPECT_EQ(base::Crc32(bytes.data(), bytes.size()), bitwise(bytes.data(), bytes.size()));
}

// Large inputs are taken in blocks of three lanes of 4 KiB whose registers are joined by
// arithmetic: every length around one and several blocks, at odd alignments, and a file read
// in pieces that cut the blocks anywhere, must still give the plain definition.
TEST(Crc32Test, LargeInputsInLanesAgreeWithTheBitwiseDefinition) {
  const auto bitwise = [](uint32_t crc, const uint8_t* data, size_t size) {
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
      c ^= data[i];
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  };
  std::vector<uint8_t> bytes(4 * 12288 + 64);
  uint32_t seed = 777;
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  const size_t block = 3 * 4096;
  for (size_t size : {block - 1, block, block + 1, block + 7, 2 * block - 8, 2 * block,
                      2 * block + 9, 4 * block + 63}) {
    for (size_t offset : {size_t{0}, size_t{1}}) {
      if (offset + size > bytes.size()) continue;
      const uint8_t* data = bytes.data() + offset;
      EXPECT_EQ(base::Crc32(data, size), bitwise(0, data, size)) << size << " at " << offset;
      // Started from the checksum of earlier bytes, as a file read piece by piece does.
      EXPECT_EQ(base::Crc32Extend(0x12345678u, data, size), bitwise(0x12345678u, data, size))
          << size << " at " << offset;
    }
  }
  const uint32_t whole = bitwise(0, bytes.data(), bytes.size());
  for (size_t piece : {size_t{5000}, size_t{12289}, size_t{30000}}) {
    uint32_t crc = 0;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      crc = base::Crc32Extend(crc, bytes.data() + at, std::min(piece, bytes.size() - at));
    }
    EXPECT_EQ(crc, whole) << "pieces of " << piece;
  }
}

}  // namespace
