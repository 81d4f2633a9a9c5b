// The process-wide character order (item 1101) and the comparison of character keys.
#include "xbase/collation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "xbase/sysprop.h"

namespace {

std::array<uint16_t, 256> Identity() {
  std::array<uint16_t, 256> w{};
  for (int i = 0; i < 256; ++i) w[i] = static_cast<uint16_t>(i);
  return w;
}

// Puts plain byte order back when a test ends.
struct RestoreByteOrder {
  ~RestoreByteOrder() {
    const auto w = Identity();
    xbase::sx_SysProp(xbase::kSysPropCollation, w.data());
  }
};

int Compare(const xbase::Collation& c, const std::string& a, const std::string& b) {
  EXPECT_EQ(a.size(), b.size());
  return c.Compare(reinterpret_cast<const uint8_t*>(a.data()),
                   reinterpret_cast<const uint8_t*>(b.data()), a.size());
}

TEST(CollationTest, DefaultIsPlainByteOrder) {
  const auto c = xbase::ActiveCollation();
  EXPECT_TRUE(c->byte_order());
  EXPECT_LT(Compare(*c, "Z   ", "\xC4rzt"), 0);  // Ä after Z
  EXPECT_LT(Compare(*c, "ABC ", "abc "), 0);
  EXPECT_EQ(Compare(*c, "abc ", "abc "), 0);
  EXPECT_EQ(c->Upper('a'), 'A');
  EXPECT_EQ(c->Upper(0xE4), 0xE4);  // ä stays without a national order
}

TEST(CollationTest, WeightsDecideAndBytesBreakTies) {
  RestoreByteOrder restore;
  // A made-up order: 'b' weighs like 'a'; 'z' before 'a'.
  auto w = Identity();
  w['b'] = w['a'];
  w['z'] = 1;
  ASSERT_EQ(xbase::sx_SysProp(xbase::kSysPropCollation, w.data()), 0);
  const auto c = xbase::ActiveCollation();
  EXPECT_FALSE(c->byte_order());
  const struct {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"za", "aa", -1},                    // z weighs least
      {"ab", "ba", -1},                    // equal weights ("aa" = "aa"), bytes decide
      {"ba", "ab", 1},  {"bc", "ad", -1},  // weights decide before any byte tie-break: c < d
      {"ab", "ab", 0},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Compare(*c, k.a, k.b), k.expected) << k.a << " vs " << k.b;
  }
  // Snapshots keep their order when the order in force changes again.
  const auto identity = Identity();
  xbase::sx_SysProp(xbase::kSysPropCollation, identity.data());
  EXPECT_EQ(Compare(*c, "za", "aa"), -1);
  EXPECT_EQ(Compare(*xbase::ActiveCollation(), "za", "aa"), 1);
}

// The rule of the header, written out plainly: weights position by position, then raw bytes.
int ByRule(const std::array<uint16_t, 256>& w, const std::string& a, const std::string& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const uint16_t wa = w[static_cast<uint8_t>(a[i])];
    const uint16_t wb = w[static_cast<uint8_t>(b[i])];
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  return a < b ? -1 : (a == b ? 0 : 1);
}

TEST(CollationTest, LongKeysWithSharedBeginningsCompareByTheRule) {
  // An order with many equal weights (three bytes per weight, some runs reversed), and key
  // pairs that share beginnings of every length, differ in bytes of equal weight only, or
  // differ at several places: the comparison passes equal bytes in blocks and must still
  // find the first weight that differs and otherwise the first byte.
  std::array<uint16_t, 256> w{};
  for (int i = 0; i < 256; ++i) w[i] = static_cast<uint16_t>((i % 64 < 32 ? i : 255 - i) / 3);
  const xbase::Collation c(w);
  ASSERT_FALSE(c.byte_order());
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  const char alphabet[] = {'a', 'b', 'c', 'x', 'y', 'z', '0', '1', ' ', '\xC4', '\xE4', '\xFF'};
  for (int round = 0; round < 20000; ++round) {
    const size_t n = 1 + next() % 40;
    std::string a(n, ' ');
    for (char& ch : a) ch = alphabet[next() % sizeof alphabet];
    std::string b = a;
    const int changes = static_cast<int>(next() % 3);
    for (int k = 0; k < changes; ++k) b[next() % n] = alphabet[next() % sizeof alphabet];
    const int expected = ByRule(w, a, b);
    ASSERT_EQ(Compare(c, a, b), expected) << "round " << round;
    ASSERT_EQ(Compare(c, b, a), -expected) << "round " << round;
  }
  // The ranks that the tag sort packs into its prefixes order exactly as the weights.
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      ASSERT_EQ(c.rank(static_cast<uint8_t>(x)) < c.rank(static_cast<uint8_t>(y)), w[x] < w[y])
          << x << " " << y;
    }
  }
}

TEST(CollationTest, IncreasingWeightsCountAsByteOrder) {
  std::array<uint16_t, 256> doubled{};
  for (int i = 0; i < 256; ++i) doubled[i] = static_cast<uint16_t>(2 * i + 7);
  EXPECT_TRUE(xbase::Collation(doubled).byte_order());
  EXPECT_EQ(xbase::Collation(doubled).Upper(0xE4), 0xE4);
}

TEST(CollationTest, UpperMapsWindows1252LettersUnderANationalOrder) {
  auto w = Identity();
  std::swap(w['A'], w['B']);
  const xbase::Collation c(w);
  const struct {
    uint8_t in, out;
  } cases[] = {
      {'a', 'A'},           {'z', 'Z'},           {'A', 'A'},           {'1', '1'},
      {0xE4, 0xC4} /* ä */, {0xF6, 0xD6} /* ö */, {0xFC, 0xDC} /* ü */, {0xE9, 0xC9} /* é */,
      {0xE0, 0xC0} /* à */, {0xFE, 0xDE} /* þ */, {0x9A, 0x8A} /* š */, {0x9C, 0x8C} /* œ */,
      {0x9E, 0x8E} /* ž */, {0xFF, 0x9F} /* ÿ */, {0xDF, 0xDF} /* ß */, {0xF7, 0xF7} /* ÷ */,
      {0xB5, 0xB5} /* µ */, {0xC4, 0xC4} /* Ä */, {0x80, 0x80} /* € */,
  };
  for (const auto& k : cases) EXPECT_EQ(c.Upper(k.in), k.out) << int(k.in);
}

TEST(CollationTest, UnknownPropertyIsRefused) {
  const auto w = Identity();
  EXPECT_EQ(xbase::sx_SysProp(1234, w.data()), -1);
  EXPECT_EQ(xbase::sx_SysProp(xbase::kSysPropCollation, nullptr), -1);
  EXPECT_TRUE(xbase::ActiveCollation()->byte_order());
}

}  // namespace
