/*
 * Trims and converts the field text first and tests the resulting name, so " .. " is refused like
 * "..", and the first refusal found in the scan ends it.
 */
#include "prices/short_code.h"

#include "xbase/codepage.h"

namespace prices {

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

ShortCode ShortCodeForFiles(std::string_view raw) {
  ShortCode code;
  code.name = xbase::Cp1252ToUtf8(TrimBlanks(raw));
  for (char c : code.name) {
    if (c == '/' || c == '\\') {
      code.refusal = "enthält ein Pfadtrennzeichen";
      return code;
    }
    if (c == ':') {
      code.refusal = "enthält eine Laufwerksangabe";
      return code;
    }
    // Without the cast, a signed char would make the UTF-8 bytes of an umlaut negative and refuse
    // them as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      code.refusal = "enthält Steuerzeichen";
      return code;
    }
  }
  if (code.name == "." || code.name == "..") code.refusal = "bezeichnet einen Ordner";
  return code;
}

}  // namespace prices
