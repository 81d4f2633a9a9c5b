#include "xbase/calendar.h"

namespace xbase {

namespace {
constexpr int32_t kFirstJulianDay = 1721426;  // 1 Jan 0001
constexpr int32_t kLastJulianDay = 5373484;   // 31 Dec 9999
}  // namespace

bool IsValidCalendarDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = (month == 2 && leap) ? 29 : kDays[month - 1];
  return day <= last;
}

int32_t JulianDay(int year, int month, int day) {
  const int a = (14 - month) / 12;
  const int y = year + 4800 - a;
  const int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

CalendarDate CalendarFromJulian(int32_t julian) {
  // 32-bit arithmetic is enough up to the year 9999 (Julian day 5373484); beyond it the
  // result is merely an invalid date.
  if (julian < 0 || julian > 100000000) return CalendarDate{};
  const int32_t a = julian + 32044;
  const int32_t b = static_cast<int32_t>((4 * int64_t{a} + 3) / 146097);
  const int32_t c = a - static_cast<int32_t>(146097 * int64_t{b} / 4);
  const int32_t d = (4 * c + 3) / 1461;
  const int32_t e = c - 1461 * d / 4;
  const int32_t m = (5 * e + 2) / 153;
  CalendarDate out;
  out.day = e - (153 * m + 2) / 5 + 1;
  out.month = m + 3 - 12 * (m / 10);
  out.year = 100 * b + d - 4800 + m / 10;
  return out;
}

std::optional<Date> ParseDtos(const char* p) {
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (p[i] < '0' || p[i] > '9') return std::nullopt;
    v[i] = p[i] - '0';
  }
  const int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  const int month = v[4] * 10 + v[5];
  const int day = v[6] * 10 + v[7];
  if (!IsValidCalendarDate(year, month, day)) return std::nullopt;
  return Date{JulianDay(year, month, day)};
}

void WriteDtos(Date date, char* p) {
  WriteDtosChecked(date, p);
}

bool WriteDtosChecked(Date date, char* p) {
  if (date.empty()) {
    for (int i = 0; i < 8; ++i) p[i] = ' ';
    return true;
  }
  // Every day from 1 Jan 0001 to 31 Dec 9999 has a valid calendar date.
  if (date.julian < kFirstJulianDay || date.julian > kLastJulianDay) return false;
  const CalendarDate c = CalendarFromJulian(date.julian);
  int year = c.year;
  for (int i = 3; i >= 0; --i) {
    p[i] = static_cast<char>('0' + year % 10);
    year /= 10;
  }
  p[4] = static_cast<char>('0' + c.month / 10);
  p[5] = static_cast<char>('0' + c.month % 10);
  p[6] = static_cast<char>('0' + c.day / 10);
  p[7] = static_cast<char>('0' + c.day % 10);
  return true;
}

std::string Dtos(Date date) {
  std::string out(8, ' ');
  WriteDtos(date, out.data());
  return out;
}

}  // namespace xbase
