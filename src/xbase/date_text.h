// Dates as xBase stores them (8 ASCII digits YYYYMMDD) and as it computes with them (Julian day
// numbers; 1 Jan 2000 = 2451545, 0 = the empty date).
#pragma once

#include <cstdint>

namespace xbase {

// The Julian day number of 8 bytes YYYYMMDD, or 0 (the empty date) when they are not a valid
// date of the years 1 to 9999: blanks, "00000000", month 13, 30 February, any non-digit.
int32_t JulianFromDigits(const uint8_t* text8);

// Writes YYYYMMDD of a Julian day number into 8 bytes; 8 blanks for the empty date and for a
// day outside the years 1 to 9999.
void DigitsFromJulian(int32_t julian, char* out8);

}  // namespace xbase
