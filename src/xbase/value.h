// The variant through which field values are read and written by name.
//
// Text is kept in the table's code page (Windows-1252 bytes, passed through unchanged); only
// what is shown to a person is converted (see codepage.h). A blank N or D field reads as Null,
// and writing Null leaves a field blank, so that copying a record never turns "nothing" into 0.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace xbase {

// A calendar date as a Julian day number; 0 is the empty date (1 Jan 2000 = 2451545).
struct Date {
  int32_t julian = 0;
  bool empty() const { return julian == 0; }
  friend bool operator==(Date, Date) = default;
};

struct Null {
  friend bool operator==(Null, Null) = default;
};

// Null, text (code-page bytes; also the content of memo fields), number, date, logical.
using Value = std::variant<Null, std::string, double, Date, bool>;

}  // namespace xbase
