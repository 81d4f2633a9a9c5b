// Numbers as text: N field parsing and the str() formatting rules (rounding, widths, overflow).
#include "xbase/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string Format(double value, int width, int decimals) {
  std::string out(static_cast<size_t>(width), '?');
  xbase::FormatStr(value, width, decimals, out.data());
  return out;
}

TEST(NumberTextTest, FormatsLikeStr) {
  struct Case {
    double value;
    int width, decimals;
    const char* expected;
  } cases[] = {
      {42, 10, 0, "        42"},
      {42, 5, 0, "   42"},
      {3.5, 7, 2, "   3.50"},
      {5, 6, 2, "  5.00"},
      {3.14159, 6, 2, "  3.14"},
      {1234.5678, 8, 2, " 1234.57"},
      {-17, 8, 0, "     -17"},
      {1000, 8, 0, "    1000"},
      // half away from zero
      {2.5, 1, 0, "3"},
      {-2.5, 2, 0, "-3"},
      {0.5, 1, 0, "1"},
      {-0.5, 5, 2, "-0.50"},
      {0.125, 5, 2, " 0.13"},
      {-0.125, 5, 2, "-0.13"},
      // decimal spelling wins over the binary value just below the boundary
      {1.005, 5, 2, " 1.01"},
      {2.675, 5, 2, " 2.68"},
      // 17 digits are cut to 16 first: 1.4999999999999998 -> 1.500000000000000
      {1.4999999999999998, 3, 0, "  2"},
      {1.4999999999999, 3, 0, "  1"},
      // rounding to zero loses the sign
      {-0.4, 5, 0, "    0"},
      {-0.004, 5, 2, " 0.00"},
      {0, 3, 0, "  0"},
      {-0.0, 4, 1, " 0.0"},
      // carries
      {9.995, 5, 2, "10.00"},
      {99.5, 3, 0, "100"},
      {0.96, 4, 1, " 1.0"},
      // overflow gives asterisks
      {12345, 3, 0, "***"},
      {-2.5, 1, 0, "*"},
      {99.5, 2, 0, "**"},
      {-10, 3, 0, "-10"},
      {-100, 3, 0, "***"},
      {1, 3, 2, "***"},  // no integer position left
      {0.5, 4, 2, "0.50"},
      {-0.5, 4, 2, "****"},
      {INFINITY, 4, 0, "****"},
      {NAN, 2, 0, "**"},
      // 16 significant digits, further positions are zeros
      {12345678901234567890.0, 20, 0, "12345678901234570000"},
      {0.1 + 0.2, 20, 18, "0.300000000000000000"},
      {1e-20, 6, 3, " 0.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.value, c.width, c.decimals), c.expected)
        << c.value << " width " << c.width << " decimals " << c.decimals;
  }
}

TEST(NumberTextTest, ParsesFieldText) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"      42", 42},
      {"     -17", -17},
      {"  12.50", 12.5},
      {"   3.99", 3.99},
      {"1234.56", 1234.56},
      {" -5.25", -5.25},
      {"  99.90", 99.9},
      {"        ", 0},
      {"********", 0},
      {"  012", 12},
      {"  12abc", 12},
      {"  1.5.3", 1.5},
      {" .5", 0.5},
      {"-", 0},
      {"12345678901234567890", 12345678901234567890.0},
      {"0.30000000000000004441", 0.30000000000000004441},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    const double got =
        xbase::ParseNumericText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(got, c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
