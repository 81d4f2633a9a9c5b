#include "run/collate.h"

#include "xbase/sysprop.h"

namespace {

// The classes of the German order, lowest first. Every byte of a class gets the same weight;
// bytes not named in a letter class are placed by the rules in collate.h.
struct LetterClass {
  const char* bytes;  // Windows-1252 bytes, as escapes
};

// Letters in alphabetical order; the first two bytes of each are the capital and small letter.
constexpr LetterClass kLetters[] = {
    {"Aa\xC0\xE0\xC1\xE1\xC2\xE2\xC3\xE3\xC4\xE4\xC5\xE5\xC6\xE6"},
    {"Bb"},
    {"Cc\xC7\xE7"},
    {"Dd\xD0\xF0"},
    {"Ee\xC8\xE8\xC9\xE9\xCA\xEA\xCB\xEB"},
    {"Ff\x83"},
    {"Gg"},
    {"Hh"},
    {"Ii\xCC\xEC\xCD\xED\xCE\xEE\xCF\xEF"},
    {"Jj"},
    {"Kk"},
    {"Ll"},
    {"Mm"},
    {"Nn\xD1\xF1"},
    {"Oo\xD2\xF2\xD3\xF3\xD4\xF4\xD5\xF5\xD6\xF6\xD8\xF8\x8C\x9C"},
    {"Pp"},
    {"Qq"},
    {"Rr"},
    {"Ss\x8A\x9A\xDF"},
    {"Tt"},
    {"Uu\xD9\xF9\xDA\xFA\xDB\xFB\xDC\xFC"},
    {"Vv"},
    {"Ww"},
    {"Xx"},
    {"Yy\xDD\xFD\x9F\xFF"},
    {"Zz\x8E\x9E"},
    {"\xDE\xFE"},
};

constexpr bool IsLetter(int byte) {
  for (const LetterClass& c : kLetters) {
    for (const char* p = c.bytes; *p != '\0'; ++p) {
      if (static_cast<unsigned char>(*p) == byte) return true;
    }
  }
  return false;
}

constexpr std::array<uint16_t, 256> BuildGermanOrder() {
  std::array<uint16_t, 256> w{};
  uint16_t next = 0;
  for (int b = 0x00; b < 0x20; ++b) w[b] = next++;  // control characters
  w[0x20] = next++;                                 // blank
  w[0xA0] = next++;                                 // no-break space
  for (int b = 0x21; b < 0x100; ++b) {              // punctuation and symbols in byte order
    const bool digit = b >= '0' && b <= '9';
    if (b == 0xA0 || digit || IsLetter(b)) continue;
    w[b] = next++;
  }
  for (int b = '0'; b <= '9'; ++b) w[b] = next++;  // digits
  for (const LetterClass& c : kLetters) {          // letters
    for (const char* p = c.bytes; *p != '\0'; ++p) w[static_cast<unsigned char>(*p)] = next;
    ++next;
  }
  return w;
}

}  // namespace

const std::array<uint16_t, 256> Collate = BuildGermanOrder();

void ApplyCollation() {
  // The engine takes the table from a buffer of its own; hand it a copy, not the constant.
  std::array<uint16_t, 256> buffer = Collate;
  xbase::sx_SysProp(xbase::kSysPropCollation, buffer.data());
}
