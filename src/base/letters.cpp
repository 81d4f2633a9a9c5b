#include "base/letters.h"

#include <algorithm>

namespace base {

namespace {

// Windows-1252 puts seven letters between 0x80 and 0x9F, where Unicode has control
// characters; everywhere else a letter's byte is its code point.
struct HighLetter {
  uint8_t byte;
  char32_t code_point;
};
constexpr HighLetter kHighLetters[] = {
    {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8E, 0x017D},                  // Š Œ Ž
    {0x9A, 0x0161}, {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178},  // š œ ž Ÿ
};

// The Windows-1252 byte of a code point, or -1 when it is none (or one of the control
// characters 0x80..0x9F, which are no letters).
int ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (const HighLetter& h : kHighLetters) {
    if (h.code_point == c) return h.byte;
  }
  return -1;
}

char32_t CodePointOf(uint8_t b) {
  for (const HighLetter& h : kHighLetters) {
    if (h.byte == b) return h.code_point;
  }
  return b;
}

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

char32_t UpperCp1252Letter(char32_t code_point) {
  const int byte = ByteOf(code_point);
  if (byte < 0) return code_point;
  return CodePointOf(UpperCp1252(static_cast<uint8_t>(byte)));
}

char32_t LowerCp1252Letter(char32_t code_point) {
  const int byte = ByteOf(code_point);
  if (byte < 0) return code_point;
  return CodePointOf(LowerCp1252(static_cast<uint8_t>(byte)));
}

}  // namespace base
