// Letters and case without the locale: every byte, and the Unicode code points of the
// Windows-1252 letters, against a plain list of upper/lower pairs.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/letters.h"

namespace {

// The letters of Windows-1252 that have both cases, as (capital, small) byte pairs.
std::vector<std::pair<int, int>> Cp1252Pairs() {
  std::vector<std::pair<int, int>> pairs;
  for (int c = 'A'; c <= 'Z'; ++c) pairs.emplace_back(c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) pairs.emplace_back(c, c + 32);  // × (0xD7) and ÷ (0xF7) are no letters
  }
  pairs.emplace_back(0x8A, 0x9A);  // Š š
  pairs.emplace_back(0x8C, 0x9C);  // Œ œ
  pairs.emplace_back(0x8E, 0x9E);  // Ž ž
  pairs.emplace_back(0x9F, 0xFF);  // Ÿ ÿ
  return pairs;
}

// Unicode code point of a Windows-1252 byte of the pairs above.
char32_t CodePoint(int byte) {
  switch (byte) {
    case 0x8A:
      return 0x0160;
    case 0x9A:
      return 0x0161;
    case 0x8C:
      return 0x0152;
    case 0x9C:
      return 0x0153;
    case 0x8E:
      return 0x017D;
    case 0x9E:
      return 0x017E;
    case 0x9F:
      return 0x0178;
    default:
      return static_cast<char32_t>(byte);
  }
}

TEST(LettersTest, AsciiCaseOfEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool upper = b >= 'A' && b <= 'Z';
    const bool lower = b >= 'a' && b <= 'z';
    EXPECT_EQ(base::UpperAscii(c), lower ? static_cast<char>(b - 32) : c) << b;
    EXPECT_EQ(base::LowerAscii(c), upper ? static_cast<char>(b + 32) : c) << b;
    EXPECT_EQ(base::IsAsciiUpper(c), upper) << b;
    EXPECT_EQ(base::IsAsciiLower(c), lower) << b;
    EXPECT_EQ(base::IsAsciiLetter(c), upper || lower) << b;
    EXPECT_EQ(base::IsAsciiDigit(c), b >= '0' && b <= '9') << b;
    EXPECT_EQ(base::IsAsciiLetterOrDigit(c), upper || lower || (b >= '0' && b <= '9')) << b;
    EXPECT_EQ(base::IsAsciiSpace(c),
              b == ' ' || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r')
        << b;
  }
}

TEST(LettersTest, AsciiCaseLeavesBytesAboveAsciiAlone) {
  // The same in any locale of the process: a single-byte German locale (where the C library's
  // toupper() maps ä to Ä) when the machine has one, else the environment's.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_ALL, "de_DE.ISO-8859-1") == nullptr &&
      std::setlocale(LC_ALL, "de_DE@euro") == nullptr) {
    std::setlocale(LC_ALL, "");
  }
  const std::string mixed = "Straße äÖü ÿ Ÿ 123 _-ZAza\x7F";
  EXPECT_EQ(base::UpperAscii(mixed), "STRAßE äÖü ÿ Ÿ 123 _-ZAZA\x7F");
  EXPECT_EQ(base::LowerAscii(mixed), "straße äÖü ÿ Ÿ 123 _-zaza\x7F");
  EXPECT_EQ(base::UpperAscii(std::string("a\0b", 3)), std::string("A\0B", 3));
  EXPECT_EQ(base::UpperAscii(""), "");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(LettersTest, EqualityAndOrderIgnoringAsciiCase) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // sign of the comparison
  };
  const Case cases[] = {
      {"", "", 0},
      {"kundnr", "KUNDNR", 0},
      {"KundNr", "kUNDnR", 0},
      {"Kunde", "Kunden", -1},  // a prefix first
      {"KUNDEN", "kunde", 1},
      {"abc", "ABD", -1},
      {"\xE4", "\xC4", 1},  // ä and Ä are different bytes for ASCII folding
      {"_", "a", 1},        // compared as upper case: '_' (0x5F) after 'A' (0x41)
      {"[", "z", 1},        // '[' (0x5B) after 'Z' (0x5A)
      {"Z", "\x80", -1},    // bytes count as unsigned
      {"@", "`", -1},       // '@' and '`' are no letters: no folding
  };
  for (const Case& c : cases) {
    const int got = base::CompareIgnoringAsciiCase(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " / " << c.b;
    const int back = base::CompareIgnoringAsciiCase(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.order) << c.b << " / " << c.a;
    EXPECT_EQ(base::EqualIgnoringAsciiCase(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
  }
  // Every pair of bytes: equal exactly when their ASCII upper forms are.
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      const std::string a(1, static_cast<char>(x));
      const std::string b(1, static_cast<char>(y));
      const int ux = x >= 'a' && x <= 'z' ? x - 32 : x;
      const int uy = y >= 'a' && y <= 'z' ? y - 32 : y;
      ASSERT_EQ(base::EqualIgnoringAsciiCase(a, b), ux == uy) << x << " " << y;
      const int got = base::CompareIgnoringAsciiCase(a, b);
      ASSERT_EQ((got > 0) - (got < 0), (ux > uy) - (ux < uy)) << x << " " << y;
    }
  }
}

TEST(LettersTest, Cp1252CaseOfEveryByte) {
  std::map<int, int> upper_of, lower_of;
  for (const auto& [capital, small] : Cp1252Pairs()) {
    upper_of[small] = capital;
    lower_of[capital] = small;
  }
  for (int b = 0; b < 256; ++b) {
    const int up = upper_of.count(b) ? upper_of[b] : b;
    const int low = lower_of.count(b) ? lower_of[b] : b;
    EXPECT_EQ(base::UpperCp1252(static_cast<uint8_t>(b)), up) << b;
    EXPECT_EQ(base::LowerCp1252(static_cast<uint8_t>(b)), low) << b;
  }
}

TEST(LettersTest, Cp1252PairsThatMatterToGermanText) {
  struct Case {
    int small;
    int capital;
  };
  const Case pairs[] = {{0xE4, 0xC4}, {0xF6, 0xD6}, {0xFC, 0xDC}, {0xE9, 0xC9},
                        {0xFF, 0x9F}, {0x9A, 0x8A}, {0xFE, 0xDE}, {'a', 'A'}};
  for (const Case& c : pairs) {
    EXPECT_EQ(base::UpperCp1252(static_cast<uint8_t>(c.small)), c.capital) << c.small;
    EXPECT_EQ(base::LowerCp1252(static_cast<uint8_t>(c.capital)), c.small) << c.capital;
  }
  // No capital in the code page, or no letter at all: unchanged both ways.
  for (int b : {0xDF /* ß */, 0xB5 /* µ */, 0xF7 /* ÷ */, 0xD7 /* × */, 0x83 /* ƒ */, 0x80,
                0xAA /* ª */, 0xBA /* º */}) {
    EXPECT_EQ(base::UpperCp1252(static_cast<uint8_t>(b)), b) << b;
    EXPECT_EQ(base::LowerCp1252(static_cast<uint8_t>(b)), b) << b;
  }
}

TEST(LettersTest, Cp1252LettersAsCodePoints) {
  std::map<char32_t, char32_t> upper_of, lower_of;
  for (const auto& [capital, small] : Cp1252Pairs()) {
    upper_of[CodePoint(small)] = CodePoint(capital);
    lower_of[CodePoint(capital)] = CodePoint(small);
  }
  // Every code point of the first planes' start, including the control characters 0x80..0x9F
  // (which are no letters even though Windows-1252 has letters at those byte values).
  for (char32_t c = 0; c < 0x3000; ++c) {
    const char32_t up = upper_of.count(c) ? upper_of[c] : c;
    const char32_t low = lower_of.count(c) ? lower_of[c] : c;
    ASSERT_EQ(base::UpperCp1252Letter(c), up) << static_cast<uint32_t>(c);
    ASSERT_EQ(base::LowerCp1252Letter(c), low) << static_cast<uint32_t>(c);
  }
  for (char32_t c : {char32_t{0x1E9E} /* ẞ */, char32_t{0x0130} /* İ */, char32_t{0x0131},
                     char32_t{0x10FFFF}, char32_t{0x110041}}) {
    EXPECT_EQ(base::UpperCp1252Letter(c), c);
    EXPECT_EQ(base::LowerCp1252Letter(c), c);
  }
}

}  // namespace
