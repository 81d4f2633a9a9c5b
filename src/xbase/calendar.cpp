#include "xbase/calendar.h"

#include <array>
#include <cstring>

#include "base/bytes.h"

namespace xbase {

namespace {
constexpr int32_t kFirstJulianDay = 1721426;  // 1 Jan 0001
constexpr int32_t kLastJulianDay = 5373484;   // 31 Dec 9999
constexpr int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
// Days of the year before each month; the 13th entry (a year's end and more) ends the search.
constexpr int kDaysBefore[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 400},
                                    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 400}};

// The Julian day of 1 January of every year from 1 to 10000, so that reading and writing a
// date need no calendar arithmetic.
struct YearTable {
  std::array<int32_t, 10002> start{};
  int Leap(int year) const { return start[year + 1] - start[year] == 366 ? 1 : 0; }
};

const YearTable& Years() {
  static const YearTable table = [] {
    YearTable t;
    for (int year = 1; year <= 10001; ++year) t.start[year] = JulianDay(year, 1, 1);
    return t;
  }();
  return table;
}

// "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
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
  if (julian >= kFirstJulianDay && julian <= kLastJulianDay) {
    // The year from an estimate that is at most one off, then month and day from the day of
    // the year.
    const YearTable& years = Years();
    int year = 1 + static_cast<int>(int64_t{julian - kFirstJulianDay} * 400 / 146097);
    while (years.start[year] > julian) --year;
    while (years.start[year + 1] <= julian) ++year;
    const int leap = years.Leap(year);
    const int day_of_year = julian - years.start[year];
    // Months have 28 to 31 days, so day / 32 is the month or the one before it.
    int month = day_of_year / 32;
    month += kDaysBefore[leap][month + 1] <= day_of_year ? 1 : 0;
    return CalendarDate{year, month + 1, day_of_year - kDaysBefore[leap][month] + 1};
  }
  // 32-bit arithmetic is enough for every day up to 10^8 (4 * a + 3 and 146097 * b stay below
  // 2^31); beyond the year 9999 (Julian day 5373484) the result is merely an invalid date.
  if (julian < 0 || julian > 100000000) return CalendarDate{};
  const int32_t a = julian + 32044;
  const int32_t b = (4 * a + 3) / 146097;
  const int32_t c = a - 146097 * b / 4;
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
  // All eight bytes at once: each must be '0'..'9' (high half 3, low half at most 9); then
  // pairs, fours and the eight digits are combined in place (the first byte is the lowest).
  const uint64_t x = base::ReadLe64(reinterpret_cast<const uint8_t*>(p));
  if ((x & 0xF0F0F0F0F0F0F0F0ull) != 0x3030303030303030ull) return std::nullopt;
  uint64_t v = x & 0x0F0F0F0F0F0F0F0Full;
  if (((v + 0x7676767676767676ull) & 0x8080808080808080ull) != 0) return std::nullopt;
  v = ((v * 10) + (v >> 8)) & 0x00FF00FF00FF00FFull;
  v = ((v * 100) + (v >> 16)) & 0x0000FFFF0000FFFFull;
  const auto yyyymmdd = static_cast<uint32_t>(((v * 10000) + (v >> 32)) & 0xFFFFFFFFull);
  const int year = static_cast<int>(yyyymmdd / 10000);
  const int month = static_cast<int>(yyyymmdd / 100 % 100);
  const int day = static_cast<int>(yyyymmdd % 100);
  if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;  // year <= 9999
  const YearTable& years = Years();
  const int leap = years.Leap(year);
  if (day > kMonthDays[leap][month - 1]) return std::nullopt;
  return Date{years.start[year] + kDaysBefore[leap][month - 1] + day - 1};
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
  std::memcpy(p, kDigitPairs + 2 * (c.year / 100), 2);
  std::memcpy(p + 2, kDigitPairs + 2 * (c.year % 100), 2);
  std::memcpy(p + 4, kDigitPairs + 2 * c.month, 2);
  std::memcpy(p + 6, kDigitPairs + 2 * c.day, 2);
  return true;
}

std::string Dtos(Date date) {
  std::string out(8, ' ');
  WriteDtos(date, out.data());
  return out;
}

}  // namespace xbase
