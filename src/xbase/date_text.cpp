/*
 * Converts between eight date digits and a day number with integer arithmetic alone. Input that is
 * no date becomes 0 in one direction, and a number outside the supported days becomes blanks in
 * the other.
 */
#include "xbase/date_text.h"

#include <cstring>

namespace xbase {

namespace {

constexpr int32_t kFirstDay = 1721426;  // 1 Jan 0001
constexpr int32_t kLastDay = 5373484;   // 31 Dec 9999

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

int32_t JulianFromDigits(const uint8_t* text8) {
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (text8[i] < '0' || text8[i] > '9') return 0;
    v[i] = text8[i] - '0';
  }
  const int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  const int month = v[4] * 10 + v[5];
  const int day = v[6] * 10 + v[7];
  // The month is tested before DaysInMonth runs, because that function indexes its table with
  // month - 1.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return 0;
  // Day number of the proleptic Gregorian calendar.
  const int a = (14 - month) / 12;
  // Years count from March here, so that a leap day comes last. For 20000101, a is 1, y is 6799
  // and m is 10, and the sum gives 2451545.
  const int y = year + 4800 - a;
  const int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void DigitsFromJulian(int32_t julian, char* out8) {
  if (julian < kFirstDay || julian > kLastDay) {
    std::memset(out8, ' ', 8);
    return;
  }
  const int a = julian + 32044;
  // Peels off centuries (b), then years within the century (d), then months counted from March
  // (m).
  const int b = (4 * a + 3) / 146097;
  const int c = a - 146097 * b / 4;
  const int d = (4 * c + 3) / 1461;
  const int e = c - 1461 * d / 4;
  const int m = (5 * e + 2) / 153;
  const int day = e - (153 * m + 2) / 5 + 1;
  const int month = m + 3 - 12 * (m / 10);
  int year = 100 * b + d - 4800 + m / 10;
  out8[7] = static_cast<char>('0' + day % 10);
  out8[6] = static_cast<char>('0' + day / 10);
  out8[5] = static_cast<char>('0' + month % 10);
  out8[4] = static_cast<char>('0' + month / 10);
  for (int i = 3; i >= 0; --i) {
    out8[i] = static_cast<char>('0' + year % 10);
    year /= 10;
  }
}

}  // namespace xbase
