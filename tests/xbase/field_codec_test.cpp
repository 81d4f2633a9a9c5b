// The word-at-a-time field conversions against plain reference rules: numbers read from N
// fields, numbers written into them, C field texts, and every calendar day from 1 Jan 0001 to
// 31 Dec 9999 as a D field.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "xbase/calendar.h"
#include "xbase/conversion.h"

namespace {

using xbase::Date;
using xbase::FieldDef;
using xbase::FieldType;
using xbase::Value;

// The rule for the text of an N field, written out plainly: blanks, an optional sign, digits
// with at most one '.', reading stops at anything else; the digits read give the value, which
// the C library rounds correctly.
double ReferenceNumber(const std::string& text, bool* blank) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  *blank = i == text.size();
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::string digits;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
    } else if (text[i] == '.' && !point) {
      point = true;
      digits += '.';
    } else {
      break;
    }
  }
  const bool any_digit = digits.find_first_of("0123456789") != std::string::npos;
  const double value = any_digit ? std::strtod(digits.c_str(), nullptr) : 0.0;
  return negative ? -value : value;
}

class Numbers {
 public:
  uint32_t Next(uint32_t below) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>((state_ >> 33) % below);
  }

 private:
  uint64_t state_ = 77;
};

// Field texts as tables hold them, and damaged ones: blanks, signs, digit runs of every length,
// points, stray characters, anywhere.
std::string RandomFieldText(Numbers& n, size_t width) {
  static const char kPieces[] = "0123456789012345678901234567890123456789.  -+*,xE\x1a";
  std::string text;
  const size_t blanks = n.Next(static_cast<uint32_t>(width) + 1);
  text.append(blanks, ' ');
  const bool clean = n.Next(3) != 0;
  if (clean && text.size() < width && n.Next(3) == 0) text += '-';
  while (text.size() < width) {
    if (clean) {
      const bool point = n.Next(6) == 0 && text.find('.') == std::string::npos;
      text += point ? '.' : static_cast<char>('0' + n.Next(10));
    } else {
      text += kPieces[n.Next(sizeof kPieces - 1)];
    }
  }
  return text;
}

TEST(FieldCodec, NumbersReadAsThePlainRuleReadsThem) {
  Numbers n;
  for (int i = 0; i < 200000; ++i) {
    const size_t width = 1 + n.Next(24);
    const std::string text = RandomFieldText(n, width);
    bool blank = false, want_blank = false;
    const double got =
        xbase::ParseNumberField(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &blank);
    const double want = ReferenceNumber(text, &want_blank);
    ASSERT_EQ(blank, want_blank) << "„" << text << "“";
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
        << "„" << text << "“: " << got << " statt " << want;
  }
}

TEST(FieldCodec, NumbersWrittenRightAlignedWithTheirDecimals) {
  // Values a double holds exactly (whole numbers and quarters), so that the expected text
  // follows from printf without any question of rounding.
  Numbers n;
  for (int i = 0; i < 200000; ++i) {
    const int decimals = static_cast<int>(n.Next(4));
    const long long whole = static_cast<long long>(n.Next(1000000)) *
                                static_cast<long long>(n.Next(3) == 0 ? 1000000 : 1) >>
                            n.Next(20);
    const double quarter = decimals >= 2 ? 0.25 * n.Next(4) : 0.0;
    const double value = (n.Next(2) ? -1.0 : 1.0) * (static_cast<double>(whole) + quarter);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
    std::string text = expected;
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    for (const int width : {static_cast<int>(text.size()) - 1, static_cast<int>(text.size()),
                            static_cast<int>(text.size()) + 1 + static_cast<int>(n.Next(8))}) {
      if (width < 1 || (decimals > 0 && width < decimals + 2)) continue;
      std::string out(static_cast<size_t>(width), '#');
      const bool fits = xbase::FormatNumberInto(value, width, decimals, out.data());
      if (width < static_cast<int>(text.size())) {
        ASSERT_FALSE(fits) << value << " in " << width;
        ASSERT_EQ(out, std::string(static_cast<size_t>(width), '#')) << "unverändert";
      } else {
        ASSERT_TRUE(fits) << value << " in " << width;
        ASSERT_EQ(out, std::string(static_cast<size_t>(width) - text.size(), ' ') + text);
      }
    }
  }
}

TEST(FieldCodec, CharacterTextsStoredAndReadAtEveryLength) {
  for (uint16_t width = 1; width <= 40; ++width) {
    const FieldDef field{"T", FieldType::Character, width, 0, 1};
    for (size_t length = 0; length <= 42; ++length) {
      std::string text;
      for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
      if (length > 2) text[length / 2] = ' ';  // a blank inside stays
      std::vector<uint8_t> bytes(width + 2, '#');
      xbase::EncodeField(field, Value(text), bytes.data() + 1);
      const std::string stored(bytes.begin() + 1, bytes.end() - 1);
      std::string want = text.substr(0, width);
      want.append(width - want.size(), ' ');
      ASSERT_EQ(stored, want) << width << "/" << length;
      ASSERT_EQ(bytes.front(), '#');
      ASSERT_EQ(bytes.back(), '#');
      std::string read = want;
      read.erase(read.find_last_not_of(' ') + 1);
      ASSERT_EQ(std::get<std::string>(xbase::DecodeField(field, bytes.data() + 1)), read);
    }
  }
}

TEST(FieldCodec, EveryCalendarDayAsADateField) {
  const FieldDef field{"D", FieldType::Date, 8, 0, 1};
  for (int32_t j = 1721426; j <= 5373484; ++j) {
    const xbase::CalendarDate c = xbase::CalendarFromJulian(j);
    ASSERT_TRUE(xbase::IsValidCalendarDate(c.year, c.month, c.day)) << j;
    ASSERT_EQ(xbase::JulianDay(c.year, c.month, c.day), j);
    char text[8];
    ASSERT_TRUE(xbase::WriteDtosChecked(Date{j}, text));
    const int digits[8] = {c.year / 1000, c.year / 100 % 10, c.year / 10 % 10, c.year % 10,
                           c.month / 10,  c.month % 10,      c.day / 10,       c.day % 10};
    char want[8];
    for (int i = 0; i < 8; ++i) want[i] = static_cast<char>('0' + digits[i]);
    ASSERT_EQ(std::memcmp(text, want, 8), 0) << j;
    const std::optional<Date> back = xbase::ParseDtos(text);
    ASSERT_TRUE(back.has_value()) << j;
    ASSERT_EQ(back->julian, j);
  }
  // Outside the years 1 to 9999 nothing is written.
  char text[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  EXPECT_FALSE(xbase::WriteDtosChecked(Date{1721425}, text));
  EXPECT_FALSE(xbase::WriteDtosChecked(Date{5373485}, text));
  EXPECT_EQ(std::string(text, 8), "########");
}

TEST(FieldCodec, DateTextsThatAreNoDatesReadAsNone) {
  // Every month and day number, valid or not, in a sample of years around the leap rules.
  for (const int year : {0, 1, 4, 100, 1600, 1900, 1999, 2000, 2023, 2024, 2100, 9999}) {
    for (int month = 0; month <= 13; ++month) {
      for (int day = 0; day <= 32; ++day) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
        const std::optional<Date> got = xbase::ParseDtos(text);
        if (xbase::IsValidCalendarDate(year, month, day)) {
          ASSERT_TRUE(got.has_value()) << text;
          ASSERT_EQ(got->julian, xbase::JulianDay(year, month, day)) << text;
        } else {
          ASSERT_FALSE(got.has_value()) << text;
        }
      }
    }
  }
  // One byte that is not a digit, at every place.
  for (int place = 0; place < 8; ++place) {
    for (const char c : {' ', '/', ':', '.', '-', 'a', '\0', '\x7f', '\xb0', '\xff'}) {
      char text[9] = "20240229";
      text[place] = c;
      EXPECT_FALSE(xbase::ParseDtos(text).has_value()) << place << " " << static_cast<int>(c);
    }
  }
}

}  // namespace
