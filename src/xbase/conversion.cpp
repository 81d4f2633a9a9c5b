#include "xbase/conversion.h"

#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/letters.h"
#include "xbase/calendar.h"
#include "xbase/error.h"

namespace xbase {

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Copies and blank fills of a few bytes (field widths) without a library call: two
// overlapping pieces of 8, 4 or 2 bytes cover every length up to 16.
template <typename Word>
inline void CopyTwo(uint8_t* d, const uint8_t* s, size_t n) {
  Word a, b;
  std::memcpy(&a, s, sizeof a);
  std::memcpy(&b, s + n - sizeof b, sizeof b);
  std::memcpy(d, &a, sizeof a);
  std::memcpy(d + n - sizeof b, &b, sizeof b);
}

inline void CopyShort(void* to, const void* from, size_t n) {
  auto* d = static_cast<uint8_t*>(to);
  const auto* s = static_cast<const uint8_t*>(from);
  if (n >= 8) {
    if (n <= 16) return CopyTwo<uint64_t>(d, s, n);
    std::memcpy(d, s, n);
  } else if (n >= 4) {
    CopyTwo<uint32_t>(d, s, n);
  } else if (n >= 2) {
    CopyTwo<uint16_t>(d, s, n);
  } else if (n == 1) {
    *d = *s;
  }
}

inline void FillBlanks(void* to, size_t n) {
  static constexpr uint8_t kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (n <= 16) return CopyShort(to, kBlanks, n);
  std::memset(to, ' ', n);
}

// The length of a C field's text without its trailing blanks; the blanks a word at a time
// (in a little-endian word the last byte is the highest).
size_t TextLength(const uint8_t* data, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    while (n >= 8) {
      uint64_t word;
      std::memcpy(&word, data + n - 8, 8);
      const uint64_t other = word ^ 0x2020202020202020ull;
      if (other != 0) return n - static_cast<size_t>(std::countl_zero(other) / 8);
      n -= 8;
    }
  }
  while (n > 0 && data[n - 1] == ' ') --n;
  return n;
}

bool IsBlank(const uint8_t* data, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    if (data[i] != ' ') return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

[[noreturn]] void Fail(const FieldDef& field, const std::string& why) {
  // The value itself stays out of the message: tables hold customer data and passwords.
  throw Error(ErrorKind::Conversion, "Der Wert kann nicht im Feld " + DescribeField(field) +
                                         " gespeichert werden: " + why);
}

// Digits of the rounded magnitude |value| * 10^decimals, or nullopt beyond the fast range.
// Half-way cases round away from zero. A product that lies within a few units in the last
// place below a half counts as the half: 1.005 is stored as 1.00499999999999989..., and the
// text "1.005" that the user typed must still round to 1.01. The range is kept small enough
// for those few units to stay far below the half.
std::optional<uint64_t> RoundedMantissa(double magnitude, int decimals) {
  const double scaled = magnitude * kPowersOfTen[decimals];
  if (!(scaled < 1.0e13)) return std::nullopt;
  // Truncation is the floor of a non-negative number, and cheaper than std::floor.
  const double whole = static_cast<double>(static_cast<uint64_t>(scaled));
  const double fraction = scaled - whole;
  const double tolerance = scaled * 4.5e-16 + 1e-300;
  auto mantissa = static_cast<uint64_t>(whole);
  if (fraction >= 0.5 - tolerance) ++mantissa;
  return mantissa;
}

// The same for large values: the digits of the magnitude to 16 significant places, rounded
// half away from zero at the last decimal. Answers the digits of the mantissa.
std::string RoundedMantissaDigits(double magnitude, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15e", magnitude);  // d.ddddddddddddddde+XX
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, 15);
  const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  const int keep = exponent + 1 + decimals;  // leading digits that stay
  if (keep <= 0) {
    return (keep == 0 && digits[0] >= '5') ? std::string("1") : std::string("0");
  }
  if (keep >= static_cast<int>(digits.size())) {
    return digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
  }
  const bool up = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[static_cast<size_t>(i)];
    }
  }
  return digits;
}

// "00" to "99": two digits at a time halve the divisions of a number's text.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the rounded mantissa (below 10^13) right-aligned into `width` bytes with `decimals`
// decimals: at least one digit before the point, a minus sign unless the number is zero,
// blanks in front. False (and `out` untouched) when it does not fit.
bool WriteMantissa(uint64_t mantissa, bool negative, int width, int decimals, char* out) {
  char digits[40];  // the mantissa's digits end at digits + 40, zeros in front as needed
  char* const end = digits + sizeof digits;
  char* p = end;
  uint64_t big = mantissa;
  while (big > 0xFFFFFFFFu) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (big % 100), 2);
    big /= 100;
  }
  auto m = static_cast<uint32_t>(big);  // 32-bit divisions from here on
  while (m >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (m % 100), 2);
    m /= 100;
  }
  if (m >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * m, 2);
  } else {
    *--p = static_cast<char>('0' + m);
  }
  while (end - p < decimals + 1) *--p = '0';  // at least "0.05"
  const int n = static_cast<int>(end - p);
  const bool minus = negative && mantissa != 0;
  const int length = (minus ? 1 : 0) + n + (decimals > 0 ? 1 : 0);
  if (length > width) return false;
  char* q = out + width;
  if (decimals > 0) {
    q -= decimals;
    CopyShort(q, end - decimals, static_cast<size_t>(decimals));
    *--q = '.';
  }
  const int whole = n - decimals;
  q -= whole;
  CopyShort(q, p, static_cast<size_t>(whole));
  if (minus) *--q = '-';
  FillBlanks(out, static_cast<size_t>(q - out));
  return true;
}

// Shortest plain text of a number for C and memo fields (no exponent, at most 15 significant
// digits, no trailing zeros after the point).
std::optional<std::string> NumberText(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double magnitude = std::fabs(value);
  char buffer[400];
  if (magnitude == 0.0) return std::string("0");
  int decimals = 0;
  if (magnitude < 1e15) {
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    decimals = 14 - exponent;
    if (decimals < 0) decimals = 0;
    if (decimals > 340) decimals = 340;
  }
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text(buffer);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

void EncodeCharacter(const FieldDef& field, std::string_view text, uint8_t* out) {
  const size_t n = text.size() < field.width ? text.size() : field.width;
  CopyShort(out, text.data(), n);
  FillBlanks(out + n, field.width - n);
}

void EncodeNumber(const FieldDef& field, double value, uint8_t* out) {
  if (!FormatNumberInto(value, field.width, field.decimals, reinterpret_cast<char*>(out))) {
    Fail(field, std::isfinite(value) ? "die Zahl hat zu viele Stellen" : "keine gültige Zahl");
  }
}

int CurrentYear() {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(std::chrono::year_month_day(today).year());
}

std::optional<Date> ParseDateText(std::string_view text) {
  if (text.size() == 8 && text.find('.') == std::string_view::npos) return ParseDtos(text.data());
  // DD.MM.YYYY, also with one-digit day or month, and DD.MM.YY.
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int part = 0;
  for (char c : text) {
    if (c == '.') {
      if (++part > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      if (++digits[part] > 4) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 ||
      (digits[2] != 4 && digits[2] != 2)) {
    return std::nullopt;
  }
  if (digits[2] == 2) parts[2] = ExpandTwoDigitYear(parts[2], CurrentYear());
  if (!IsValidCalendarDate(parts[2], parts[1], parts[0])) return std::nullopt;
  return Date{JulianDay(parts[2], parts[1], parts[0])};
}

bool IsStorableDate(Date date) {
  if (date.empty()) return true;
  const CalendarDate c = CalendarFromJulian(date.julian);
  return IsValidCalendarDate(c.year, c.month, c.day);
}

void EncodeDate(const FieldDef& field, Date date, uint8_t* out) {
  if (!WriteDtosChecked(date, reinterpret_cast<char*>(out))) Fail(field, "kein gültiges Datum");
}

std::optional<bool> ParseLogicalText(std::string_view text) {
  const std::string word = base::UpperAscii(text);
  for (const char* yes : {"T", "Y", "J", "WAHR", "TRUE", "JA", "YES", ".T."}) {
    if (word == yes) return true;
  }
  for (const char* no : {"F", "N", "FALSCH", "FALSE", "NEIN", "NO", ".F."}) {
    if (word == no) return false;
  }
  return std::nullopt;
}

std::string DateText(const FieldDef& field, Date date) {
  if (!IsStorableDate(date)) Fail(field, "kein gültiges Datum");
  return date.empty() ? std::string() : Dtos(date);
}

}  // namespace

int ExpandTwoDigitYear(int two_digits, int current_year) {
  const int first = current_year - 50;  // the window: first .. first + 99
  int year = first / 100 * 100 + two_digits;
  if (year < first) year += 100;
  return year;
}

std::string DescribeField(const FieldDef& field) {
  std::string text = field.name;
  text += " (";
  text.push_back(FieldTypeLetter(field.type));
  text += ' ';
  text += std::to_string(field.width);
  switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Float:
      text += ',';
      text += std::to_string(field.decimals);
      break;
    case FieldType::Character:
    case FieldType::Date:
    case FieldType::Logical:
    case FieldType::Memo:
      break;
  }
  text += ')';
  return text;
}

bool FormatNumberInto(double value, int width, int decimals, char* out) {
  if (!std::isfinite(value) || width < 1 || decimals < 0 || decimals > 22) return false;
  if (decimals > 0 && width < decimals + 2) return false;
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e300) return false;
  if (std::optional<uint64_t> mantissa = RoundedMantissa(magnitude, decimals)) {
    return WriteMantissa(*mantissa, value < 0, width, decimals, out);
  }
  // Large numbers: digits of the rounded mantissa (value * 10^decimals), least significant
  // first.
  char reversed[400];
  int n = 0;
  {
    const std::string digits = RoundedMantissaDigits(magnitude, decimals);
    if (digits.size() > 320) return false;
    for (size_t i = digits.size(); i-- > 0;) reversed[n++] = digits[i];
  }
  bool is_zero = true;
  for (int i = 0; i < n; ++i) is_zero = is_zero && reversed[i] == '0';
  while (n < decimals + 1) reversed[n++] = '0';  // at least "0.05"
  const bool minus = value < 0 && !is_zero;
  const int length = (minus ? 1 : 0) + n + (decimals > 0 ? 1 : 0);
  if (length > width) return false;
  // Right-aligned: fill from the end.
  int pos = width;
  for (int i = 0; i < n; ++i) {
    if (decimals > 0 && i == decimals) out[--pos] = '.';
    out[--pos] = reversed[i];
  }
  if (minus) out[--pos] = '-';
  while (pos > 0) out[--pos] = ' ';
  return true;
}

std::optional<std::string> FormatNumber(double value, int width, int decimals) {
  if (width < 1 || width > 4096) return std::nullopt;
  std::string out(static_cast<size_t>(width), ' ');
  if (!FormatNumberInto(value, width, decimals, out.data())) return std::nullopt;
  return out;
}

std::optional<double> ParseNumberText(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  std::string plain;
  plain.reserve(text.size());
  size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    if (text[0] == '-') plain += '-';
    i = 1;
  }
  bool separator = false;
  int digits = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      ++digits;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
      plain += '.';
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  // An exponent: 'e' or 'E', an optional sign, at least one digit.
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int exponent_digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      plain += text[i];
      ++exponent_digits;
    }
    if (exponent_digits == 0 || i != text.size()) return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

double ParseNumberField(const uint8_t* data, size_t width, bool* blank) {
  const uint8_t* p = data;
  const uint8_t* const end = data + width;
  // Leading blanks a word at a time: the first byte that is not a blank ends them (in a
  // little-endian word the first byte is the lowest).
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t other = word ^ 0x2020202020202020ull;
      if (other != 0) {
        p += std::countr_zero(other) / 8;
        break;
      }
      p += 8;
    }
  }
  while (p < end && *p == ' ') ++p;
  *blank = p == end;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  // Digits, at most one '.', more digits; reading stops at anything else.
  const uint8_t* const start = p;
  uint64_t mantissa = 0;
  for (; p < end && static_cast<uint8_t>(*p - '0') < 10; ++p) mantissa = mantissa * 10 + (*p - '0');
  size_t digits = static_cast<size_t>(p - start);
  size_t fraction_digits = 0;
  if (p < end && *p == '.') {
    const uint8_t* const fraction = ++p;
    for (; p < end && static_cast<uint8_t>(*p - '0') < 10; ++p) {
      mantissa = mantissa * 10 + (*p - '0');  // may wrap beyond 19 digits: not used then
    }
    fraction_digits = static_cast<size_t>(p - fraction);
    digits += fraction_digits;
  }
  double value;
  if (digits <= 18 && mantissa < (uint64_t{1} << 53) && fraction_digits <= 22) {
    // Both operands are exact, so the one division rounds correctly.
    value = static_cast<double>(mantissa) / kPowersOfTen[fraction_digits];
  } else {
    value = 0;  // long digit strings: the library rounds the decimal text as correctly
    std::from_chars(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(p), value);
  }
  return negative ? -value : value;
}

void EncodeField(const FieldDef& field, const Value& value, uint8_t* out) {
  const FieldType type = field.type;
  if (std::holds_alternative<Null>(value)) {
    FillBlanks(out, field.width);
    return;
  }
  if (const auto* text = std::get_if<std::string>(&value)) {
    switch (type) {
      case FieldType::Character:
        EncodeCharacter(field, *text, out);
        return;
      case FieldType::Numeric:
      case FieldType::Float: {
        if (TrimBlanks(*text).empty()) {
          std::memset(out, ' ', field.width);
          return;
        }
        std::optional<double> number = ParseNumberText(*text);
        if (!number) Fail(field, "der Text ist keine Zahl");
        EncodeNumber(field, *number, out);
        return;
      }
      case FieldType::Date: {
        const std::string_view trimmed = TrimBlanks(*text);
        if (trimmed.empty()) {
          std::memset(out, ' ', field.width);
          return;
        }
        std::optional<Date> date = ParseDateText(trimmed);
        if (!date) Fail(field, "der Text ist kein Datum (JJJJMMTT oder TT.MM.JJJJ)");
        EncodeDate(field, *date, out);
        return;
      }
      case FieldType::Logical: {
        const std::string_view trimmed = TrimBlanks(*text);
        if (trimmed.empty()) {
          out[0] = ' ';
          return;
        }
        std::optional<bool> logical = ParseLogicalText(trimmed);
        if (!logical) Fail(field, "der Text ist kein Wahrheitswert");
        out[0] = *logical ? 'T' : 'F';
        return;
      }
      case FieldType::Memo:
        break;
    }
  } else if (const auto* number = std::get_if<double>(&value)) {
    switch (type) {
      case FieldType::Character: {
        std::optional<std::string> digits = NumberText(*number);
        if (!digits) Fail(field, "keine gültige Zahl");
        if (digits->size() > field.width) Fail(field, "die Zahl ist breiter als das Feld");
        EncodeCharacter(field, *digits, out);
        return;
      }
      case FieldType::Numeric:
      case FieldType::Float:
        EncodeNumber(field, *number, out);
        return;
      case FieldType::Date:
        Fail(field, "eine Zahl ist kein Datum");
      case FieldType::Logical:
        // A flag kept as a number: 0 is false, every other number true.
        if (!std::isfinite(*number)) Fail(field, "keine gültige Zahl");
        out[0] = *number != 0 ? 'T' : 'F';
        return;
      case FieldType::Memo:
        break;
    }
  } else if (const auto* date = std::get_if<Date>(&value)) {
    switch (type) {
      case FieldType::Character:
        EncodeCharacter(field, DateText(field, *date), out);
        return;
      case FieldType::Date:
        EncodeDate(field, *date, out);
        return;
      case FieldType::Numeric:
      case FieldType::Float:
        Fail(field, "ein Datum ist keine Zahl");
      case FieldType::Logical:
        Fail(field, "ein Datum ist kein Wahrheitswert");
      case FieldType::Memo:
        break;
    }
  } else if (const auto* logical = std::get_if<bool>(&value)) {
    switch (type) {
      case FieldType::Character:
        EncodeCharacter(field, *logical ? "T" : "F", out);
        return;
      case FieldType::Logical:
        out[0] = *logical ? 'T' : 'F';
        return;
      case FieldType::Numeric:
      case FieldType::Float:
        Fail(field, "ein Wahrheitswert ist keine Zahl");
      case FieldType::Date:
        Fail(field, "ein Wahrheitswert ist kein Datum");
      case FieldType::Memo:
        break;
    }
  }
  Fail(field, "Feldtyp ohne Umwandlung");
}

Value DecodeField(const FieldDef& field, const uint8_t* data) {
  switch (field.type) {
    case FieldType::Character:
      return std::string(reinterpret_cast<const char*>(data), TextLength(data, field.width));
    case FieldType::Numeric:
    case FieldType::Float: {
      bool blank = false;
      const double number = ParseNumberField(data, field.width, &blank);
      if (blank) return Null{};
      return number;
    }
    case FieldType::Date: {
      if (field.width != 8) return Null{};
      std::optional<Date> date = ParseDtos(reinterpret_cast<const char*>(data));
      if (!date) return Null{};
      return *date;
    }
    case FieldType::Logical: {
      const uint8_t c = data[0];
      // A blank (or the '?' of a never-set field) stays blank rather than becoming false.
      if (c == ' ' || c == '?') return Null{};
      return c == 'T' || c == 't' || c == 'Y' || c == 'y';
    }
    case FieldType::Memo:
      break;
  }
  return Null{};  // a memo field holds a reference, not a value
}

std::string FieldText(const FieldDef& field, const uint8_t* data) {
  switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
      if (IsBlank(data, field.width)) return std::string();
      bool blank = false;
      const double number = ParseNumberField(data, field.width, &blank);
      std::optional<std::string> text = FormatNumber(number, field.width, field.decimals);
      std::string_view shown;
      std::string raw;
      if (text) {
        shown = *text;
      } else {
        raw.assign(reinterpret_cast<const char*>(data), field.width);
        shown = raw;
      }
      return std::string(TrimBlanks(shown));
    }
    case FieldType::Date: {
      Value v = DecodeField(field, data);
      if (const auto* date = std::get_if<Date>(&v)) return Dtos(*date);
      return std::string();
    }
    case FieldType::Logical: {
      const Value v = DecodeField(field, data);
      if (std::holds_alternative<Null>(v)) return std::string();
      return std::get<bool>(v) ? "T" : "F";
    }
    case FieldType::Character:
    case FieldType::Memo:
      break;
  }
  return std::get<std::string>(DecodeField(field, data));
}

std::string ValueToMemoText(const Value& value, const FieldDef& field) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<double>(&value)) {
    std::optional<std::string> text = NumberText(*number);
    if (!text) Fail(field, "keine gültige Zahl");
    return *text;
  }
  if (const auto* date = std::get_if<Date>(&value)) return DateText(field, *date);
  if (const auto* logical = std::get_if<bool>(&value)) return *logical ? "T" : "F";
  return std::string();
}

}  // namespace xbase
