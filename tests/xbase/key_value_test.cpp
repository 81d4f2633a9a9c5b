// Ordered doubles (numeric and date keys) and date text.
#include "xbase/key_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "xbase/calendar.h"

namespace {

// Renders n bytes as upper-case hex pairs, high nibble first, with one space between pairs and
// none at the ends. Eight bytes give 23 characters, the form the expected strings below are
// written in.
std::string Hex(const uint8_t* b, size_t n) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += d[b[i] >> 4];
    s += d[b[i] & 15];
  }
  return s;
}

// The expected bytes are the IEEE 754 double, most significant byte first, with the sign bit
// flipped for positive numbers and all bits inverted for negative ones. 1 is 3FF0... and becomes
// BF F0 ..., while -1 is BFF0... and becomes 40 0F FF .... Negative zero must give the same bytes
// as zero; plain inversion would give 7F FF ... instead.
TEST(OrderedDoubleTest, EncodesTheDocumentedBytes) {
  struct Case {
    double value;
    const char* bytes;
  } cases[] = {
      {0, "80 00 00 00 00 00 00 00"},       {-0.0, "80 00 00 00 00 00 00 00"},
      {1, "BF F0 00 00 00 00 00 00"},       {2.5, "C0 04 00 00 00 00 00 00"},
      {12.5, "C0 29 00 00 00 00 00 00"},    {42, "C0 45 00 00 00 00 00 00"},
      {100, "C0 59 00 00 00 00 00 00"},     {-1, "40 0F FF FF FF FF FF FF"},
      {-12.5, "3F D6 FF FF FF FF FF FF"},   {2451545, "C1 42 B4 2C 80 00 00 00"},  // 2000-01-01
      {2460325, "C1 42 C5 52 80 00 00 00"},                                        // 2024-01-15
  };
  for (const Case& c : cases) {
    uint8_t b[8];
    xbase::EncodeOrderedDouble(c.value, b);
    EXPECT_EQ(Hex(b, 8), c.bytes) << c.value;
  }
}

TEST(OrderedDoubleTest, RoundTripsAndOrdersBytewiseLikeTheNumbers) {
  // The smallest steps away from zero: -tiny encodes as 7F FF ... FE, zero as 80 00 ... 00 and
  // tiny as 80 00 ... 01, so a mistake at the change of sign shows here.
  const double tiny = std::numeric_limits<double>::denorm_min();
  // Must stay strictly ascending, because each value is compared with its successor only.
  const std::vector<double> ascending = {-std::numeric_limits<double>::infinity(),
                                         -1e300,
                                         -1e15,
                                         -12.5,
                                         -2.5,
                                         -1,
                                         -tiny,
                                         0,
                                         tiny,
                                         1,
                                         2.5,
                                         12.5,
                                         2451545,
                                         2460325,
                                         1e15,
                                         1e300,
                                         std::numeric_limits<double>::infinity()};
  for (size_t i = 0; i < ascending.size(); ++i) {
    uint8_t b[8];
    xbase::EncodeOrderedDouble(ascending[i], b);
    EXPECT_EQ(xbase::DecodeOrderedDouble(b), ascending[i]);
    if (i + 1 < ascending.size()) {
      uint8_t next[8];
      xbase::EncodeOrderedDouble(ascending[i + 1], next);
      // memcmp compares unsigned bytes from the front, so the order holds only if the most
      // significant byte comes first.
      EXPECT_LT(std::memcmp(b, next, 8), 0) << ascending[i] << " vs " << ascending[i + 1];
    }
  }
}

// The date conversions that date keys and dtos() rely on.
TEST(DateKeyTest, ConvertsDigitsAndJulianDays) {
  // back is what the day number is written as, not always digits again: "00000000" and invalid
  // dates all come back as eight blanks.
  struct Case {
    const char* digits;
    int32_t julian;  // 0 = empty date
    const char* back;
  } cases[] = {
      {"20000101", 2451545, "20000101"}, {"20240115", 2460325, "20240115"},
      {"20240229", 2460370, "20240229"}, {"19991231", 2451544, "19991231"},
      {"00010101", 1721426, "00010101"}, {"99991231", 5373484, "99991231"},
      {"        ", 0, "        "},       {"00000000", 0, "        "},
      {"20231301", 0, "        "},  // month 13
      {"20230230", 0, "        "},  // 30 February
      {"20230229", 0, "        "},  // no leap year
      {"19000229", 0, "        "},  // century, no leap year
      {"2023 101", 0, "        "},       {"2023010A", 0, "        "},
  };
  for (const Case& c : cases) {
    const std::optional<xbase::Date> d = xbase::ParseDtos(c.digits);
    // No result and a date with day number 0 count alike here, so the test does not fix which of
    // the two ParseDtos returns for blank or invalid digits.
    const int32_t j = d ? d->julian : 0;
    EXPECT_EQ(j, c.julian) << c.digits;
    // The ninth byte stays zero and ends the string for EXPECT_STREQ after the eight characters of
    // the date.
    char out[9] = {};
    xbase::WriteDtos(xbase::Date{j}, out);
    EXPECT_STREQ(out, c.back) << c.digits;
  }
}

}  // namespace
