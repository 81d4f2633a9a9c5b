// Calendar dates as the tables store them: Julian day numbers inside the engine, "YYYYMMDD"
// in D fields (proleptic Gregorian calendar, years 1 to 9999).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "xbase/value.h"

namespace xbase {

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

bool IsValidCalendarDate(int year, int month, int day);
// Julian day number of a valid calendar date (1 Jan 2000 = 2451545).
int32_t JulianDay(int year, int month, int day);
CalendarDate CalendarFromJulian(int32_t julian);

// The date of 8 bytes "YYYYMMDD"; nullopt when they are not digits of a valid date.
std::optional<Date> ParseDtos(const char* eight_bytes);
// Writes "YYYYMMDD" (8 bytes, no terminator); the empty date as 8 spaces.
void WriteDtos(Date date, char* eight_bytes);
std::string Dtos(Date date);
// As WriteDtos, but false (and nothing written) for a day outside the years 1 to 9999.
bool WriteDtosChecked(Date date, char* eight_bytes);

}  // namespace xbase
