// Letters and their case, without the C library's locale: the same bytes must give the same
// names, keys and file matches whatever locale the process runs in (the Qt front end switches
// to the user's locale at start-up).
//
// Two families, on purpose:
//  - ASCII: only a-z and A-Z change case. Names of tables, fields, tags and expression
//    functions, the request names of the schema catalog, file extensions and yes/no answers
//    are ASCII; tag names are stored upper-cased this way, and upper() of key expressions
//    under plain byte order also leaves every byte >= 0x80 alone, so index files made with the
//    default settings keep their keys.
//  - Windows-1252: ASCII plus the accented letters that the code page has in both cases
//    (à..þ <-> À..Þ except ÷/×, š/Š, œ/Œ, ž/Ž, ÿ/Ÿ). "ß" and "µ" have no capital there and stay.
//    Used by upper() of key expressions under a national order, by the upper-case form of
//    paths and by the case-insensitive file lookup. Both a byte form (table data) and a
//    Unicode code point form (UTF-8 text such as file names) exist; they agree letter for
//    letter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// ---- ASCII classes (as the "C" locale defines them) --------------------------------------

constexpr bool IsAsciiUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool IsAsciiLower(char c) {
  return c >= 'a' && c <= 'z';
}
constexpr bool IsAsciiLetter(char c) {
  return IsAsciiUpper(c) || IsAsciiLower(c);
}
constexpr bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsAsciiLetterOrDigit(char c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c);
}
// Blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsAsciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// ---- ASCII case ---------------------------------------------------------------------------

constexpr char UpperAscii(char c) {
  return IsAsciiLower(c) ? static_cast<char>(c - 0x20) : c;
}
constexpr char LowerAscii(char c) {
  return IsAsciiUpper(c) ? static_cast<char>(c + 0x20) : c;
}
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);

// Equal when upper-casing a-z in both makes them equal.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
// Three-way order (<0, 0, >0) of the ASCII upper-case forms, bytes taken as unsigned; a prefix
// comes first.
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b);

// ---- Windows-1252 case ----------------------------------------------------------------------

// The capital of a Windows-1252 byte (a-z and the accented small letters); others unchanged.
constexpr uint8_t UpperCp1252(uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<uint8_t>(b - 0x20);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<uint8_t>(b - 0x20);  // à..þ, not ÷
  switch (b) {
    case 0x9A:
      return 0x8A;  // š Š
    case 0x9C:
      return 0x8C;  // œ Œ
    case 0x9E:
      return 0x8E;  // ž Ž
    case 0xFF:
      return 0x9F;  // ÿ Ÿ
    default:
      return b;
  }
}

// The small letter of a Windows-1252 byte (A-Z and the accented capitals); others unchanged.
constexpr uint8_t LowerCp1252(uint8_t b) {
  if (b >= 'A' && b <= 'Z') return static_cast<uint8_t>(b + 0x20);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<uint8_t>(b + 0x20);  // À..Þ, not ×
  switch (b) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return b;
  }
}

// The same letters as Unicode code points (for UTF-8 text): the capital, or the small letter,
// of a letter that Windows-1252 has in both cases; every other code point unchanged.
char32_t UpperCp1252Letter(char32_t code_point);
char32_t LowerCp1252Letter(char32_t code_point);

}  // namespace base
