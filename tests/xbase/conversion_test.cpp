// Value conversion into and out of C, N, D and L fields, and the Windows-1252 code page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "xbase/calendar.h"
#include "xbase/codepage.h"
#include "xbase/conversion.h"
#include "xbase/error.h"

namespace {

using xbase::Date;
using xbase::FieldDef;
using xbase::Null;
using xbase::Value;

FieldDef Field(char type, uint16_t width, uint8_t decimals = 0) {
  FieldDef f;
  f.name = "FELD";
  f.type = xbase::FieldTypeFromLetter(std::string_view(&type, 1)).value();
  f.width = width;
  f.decimals = decimals;
  return f;
}

Date Ymd(int y, int m, int d) {
  return Date{xbase::JulianDay(y, m, d)};
}

// Encodes into a buffer pre-filled with '#', so that untouched bytes show.
std::string Encode(const FieldDef& f, const Value& v) {
  std::string bytes(f.width, '#');
  xbase::EncodeField(f, v, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

struct StoreCase {
  const char* what;
  FieldDef field;
  Value value;
  const char* stored;  // nullptr: ErrorKind::Conversion and the field stays untouched
};

class StoreValue : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreValue, GivesTheFieldBytesOrConversionError) {
  const StoreCase& c = GetParam();
  if (c.stored) {
    EXPECT_EQ(Encode(c.field, c.value), c.stored) << c.what;
  } else {
    std::string bytes(c.field.width, '#');
    try {
      xbase::EncodeField(c.field, c.value, reinterpret_cast<uint8_t*>(bytes.data()));
      ADD_FAILURE() << c.what << ": no error, stored '" << bytes << "'";
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Conversion) << c.what;
      EXPECT_NE(std::string(e.what()).find("FELD"), std::string::npos) << e.what();
    }
    EXPECT_EQ(bytes, std::string(c.field.width, '#')) << c.what << ": field changed";
  }
}

const StoreCase kStoreCases[] = {
    // Null writes a blank field of every type.
    {"null C", Field('C', 4), Null{}, "    "},
    {"null N", Field('N', 5, 1), Null{}, "     "},
    {"null D", Field('D', 8), Null{}, "        "},
    {"null L", Field('L', 1), Null{}, " "},
    // Text into C: padded, or cut at the width.
    {"text C", Field('C', 6), std::string("M\xFC"), "M\xFC    "},
    {"text cut", Field('C', 3), std::string("abcdef"), "abc"},
    // Digits text into N: '.' or ',' as separator, blanks around, sign; blank text is blank.
    {"digits", Field('N', 6), std::string("42"), "    42"},
    {"comma", Field('N', 7, 2), std::string(" 12,5 "), "  12.50"},
    {"point", Field('N', 7, 2), std::string("-3.999"), "  -4.00"},
    {"plus", Field('N', 4), std::string("+7"), "   7"},
    {"blank text", Field('N', 4), std::string("   "), "    "},
    {"not a number", Field('N', 6), std::string("12a"), nullptr},
    {"two separators", Field('N', 8, 2), std::string("1.234,5"), nullptr},
    // A plain exponent form: e or E, a sign, digits.
    {"exponent", Field('N', 6), std::string("1e3"), "  1000"},
    {"exponent negative", Field('N', 7, 3), std::string("-2,5E-2"), " -0.025"},
    {"exponent plus", Field('N', 8, 1), std::string(" 1.5E+2 "), "   150.0"},
    {"exponent without digits", Field('N', 6), std::string("1e"), nullptr},
    {"exponent without mantissa", Field('N', 6), std::string("e3"), nullptr},
    {"exponent twice", Field('N', 6), std::string("1e3e1"), nullptr},
    {"exponent overflow", Field('N', 6), std::string("1e999"), nullptr},
    {"text too wide", Field('N', 3), std::string("1234"), nullptr},
    // Numbers into N: rounded half away from zero to the decimals, never asterisks.
    {"round half up", Field('N', 5, 1), 2.25, "  2.3"},
    {"round half negative", Field('N', 5, 1), -2.25, " -2.3"},
    {"decimal spelling", Field('N', 6, 2), 1.005, "  1.01"},
    {"negative zero", Field('N', 5, 1), -0.04, "  0.0"},
    {"fits exactly", Field('N', 5), -9999.0, "-9999"},
    {"too wide", Field('N', 5), 123456.0, nullptr},
    {"too wide negative", Field('N', 4), -1000.0, nullptr},
    {"too wide after rounding", Field('N', 4, 1), 99.96, nullptr},
    {"not finite", Field('N', 8), std::numeric_limits<double>::infinity(), nullptr},
    {"twenty wide", Field('N', 20, 4), 123456789012.5, "   123456789012.5000"},
    {"large half", Field('N', 20, 2), 1234567890123.565, "    1234567890123.57"},
    {"large integer", Field('N', 18), -123456789012345.0, "  -123456789012345"},
    // Numbers into C: their shortest text; too wide fails instead of cutting digits.
    {"number C", Field('C', 6), 12.5, "12.5  "},
    {"integer C", Field('C', 6), -17.0, "-17   "},
    {"number C too wide", Field('C', 3), 12345.0, nullptr},
    // Dates: YYYYMMDD in D and C; D accepts YYYYMMDD and DD.MM.YYYY text.
    {"date D", Field('D', 8), Ymd(2024, 2, 29), "20240229"},
    {"empty date D", Field('D', 8), Date{}, "        "},
    {"date C", Field('C', 10), Ymd(1999, 12, 31), "19991231  "},
    {"dtos text", Field('D', 8), std::string("19800517"), "19800517"},
    {"german text", Field('D', 8), std::string(" 1.2.2001 "), "20010201"},
    {"german two-digit year", Field('D', 8), std::string("15.01.20"), "20200115"},
    {"two-digit year of the last century", Field('D', 8), std::string("03.11.99"), "19991103"},
    {"three-digit year", Field('D', 8), std::string("15.01.202"), nullptr},
    {"invalid text date", Field('D', 8), std::string("31.02.2001"), nullptr},
    {"garbage date", Field('D', 8), std::string("morgen"), nullptr},
    {"number into D", Field('D', 8), 5.0, nullptr},
    // Logicals: T/F; words in German and English; other types fail.
    {"true L", Field('L', 1), true, "T"},
    {"false C", Field('C', 2), false, "F "},
    {"ja", Field('L', 1), std::string("ja"), "T"},
    {"Nein", Field('L', 1), std::string(" Nein"), "F"},
    {"y", Field('L', 1), std::string("y"), "T"},
    {"maybe", Field('L', 1), std::string("vielleicht"), nullptr},
    // A flag kept as a number: 0 is false, any other number true.
    {"one into L", Field('L', 1), 1.0, "T"},
    {"zero into L", Field('L', 1), 0.0, "F"},
    {"negative into L", Field('L', 1), -2.5, "T"},
    {"not finite into L", Field('L', 1), std::numeric_limits<double>::quiet_NaN(), nullptr},
    {"logical into N", Field('N', 3), true, nullptr},
    {"date into N", Field('N', 8), Ymd(2000, 1, 1), nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreValue, ::testing::ValuesIn(kStoreCases));

struct ReadCase {
  const char* what;
  FieldDef field;
  const char* stored;
  Value value;
  const char* text;  // AsString form
};

class ReadValue : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadValue, GivesValueAndText) {
  const ReadCase& c = GetParam();
  const auto* data = reinterpret_cast<const uint8_t*>(c.stored);
  EXPECT_EQ(xbase::DecodeField(c.field, data), c.value) << c.what;
  EXPECT_EQ(xbase::FieldText(c.field, data), c.text) << c.what;
}

const ReadCase kReadCases[] = {
    {"C trims right", Field('C', 6), " ab   ", std::string(" ab"), " ab"},
    {"C blank", Field('C', 3), "   ", std::string(""), ""},
    {"N blank is null", Field('N', 5), "     ", Null{}, ""},
    {"N negative", Field('N', 8), "     -17", -17.0, "-17"},
    {"N decimals", Field('N', 7, 2), "  12.50", 12.5, "12.50"},
    {"N leading zeros", Field('N', 5), "  012", 12.0, "12"},
    {"N stops at junk", Field('N', 6), " 12x34", 12.0, "12"},
    {"N asterisks", Field('N', 3), "***", 0.0, "0"},
    {"D valid", Field('D', 8), "20240229", Ymd(2024, 2, 29), "20240229"},
    {"D blank is null", Field('D', 8), "        ", Null{}, ""},
    {"D invalid is null", Field('D', 8), "20230229", Null{}, ""},
    {"D zeros is null", Field('D', 8), "00000000", Null{}, ""},
    {"L T", Field('L', 1), "T", true, "T"},
    {"L y", Field('L', 1), "y", true, "T"},
    {"L F", Field('L', 1), "F", false, "F"},
    {"L other letter", Field('L', 1), "x", false, "F"},
    // A blank logical (or the '?' of one never set) stays blank instead of turning into false.
    {"L blank", Field('L', 1), " ", Null{}, ""},
    {"L question", Field('L', 1), "?", Null{}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadValue, ::testing::ValuesIn(kReadCases));

// Two-digit years fall into the hundred years from 50 before the current year to 49 after it.
TEST(TwoDigitYear, FallsIntoTheWindowAroundTheCurrentYear) {
  struct Case {
    int digits, current, year;
  };
  for (const Case& c : {Case{20, 2026, 2020}, Case{75, 2026, 2075}, Case{76, 2026, 1976},
                        Case{99, 2026, 1999}, Case{0, 2026, 2000}, Case{49, 2000, 2049},
                        Case{50, 2000, 1950}, Case{0, 2099, 2100}, Case{49, 2099, 2049}}) {
    EXPECT_EQ(xbase::ExpandTwoDigitYear(c.digits, c.current), c.year)
        << c.digits << " in " << c.current;
  }
}

TEST(Calendar, JulianDaysAndDtosRoundTrip) {
  EXPECT_EQ(xbase::JulianDay(2000, 1, 1), 2451545);
  EXPECT_EQ(xbase::Dtos(Date{2451545}), "20000101");
  for (int32_t j : {1721426, 2299161, 2415021, 2451604, 2460370, 5373484}) {
    const xbase::CalendarDate c = xbase::CalendarFromJulian(j);
    ASSERT_TRUE(xbase::IsValidCalendarDate(c.year, c.month, c.day)) << j;
    EXPECT_EQ(xbase::JulianDay(c.year, c.month, c.day), j);
    const std::string text = xbase::Dtos(Date{j});
    EXPECT_EQ(xbase::ParseDtos(text.c_str())->julian, j);
  }
  EXPECT_FALSE(xbase::IsValidCalendarDate(1900, 2, 29));
  EXPECT_TRUE(xbase::IsValidCalendarDate(2000, 2, 29));
}

TEST(Codepage, WindowsTextAndUtf8RoundTrip) {
  const std::string cp1252 =
      "M\xFCller \xC4rzte \xD6l Stra\xDF"
      "e \x80 \x84\x93";
  const std::string utf8 = xbase::Cp1252ToUtf8(cp1252);
  EXPECT_EQ(utf8, "Müller Ärzte Öl Straße € „“");
  bool lossless = false;
  EXPECT_EQ(xbase::Utf8ToCp1252(utf8, &lossless), cp1252);
  EXPECT_TRUE(lossless);

  // Every byte survives the way there and back, the five undefined ones included.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(xbase::Utf8ToCp1252(xbase::Cp1252ToUtf8(all), &lossless), all);
  EXPECT_TRUE(lossless);

  EXPECT_EQ(xbase::Utf8ToCp1252("a\xE2\x82", &lossless), "a?");  // cut sequence
  EXPECT_FALSE(lossless);
  EXPECT_EQ(xbase::Utf8ToCp1252("\xE4\xB8\xAD", &lossless), "?");  // not in the code page
  EXPECT_FALSE(lossless);
}

}  // namespace
