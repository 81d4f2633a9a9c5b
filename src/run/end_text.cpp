#include "run/end_text.h"

#include <algorithm>
#include <string_view>

#include "run/display_text.h"

namespace {

// The longest line, in characters, that the close button of the narrowest window shows whole
// in bold.
constexpr size_t kLongestLine = 80;

size_t Characters(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// `line` as it is, or, when too long, broken once after the ", " that leaves the shorter of
// the two longer lines.
std::string Fitted(const std::string& line) {
  const size_t length = Characters(line);
  if (length <= kLongestLine) return line;
  const std::string comma = ", ";
  size_t best = std::string::npos;
  size_t best_longer = 0;
  for (size_t at = line.find(comma); at != std::string::npos; at = line.find(comma, at + 1)) {
    const size_t before = Characters(std::string_view(line).substr(0, at + 1));
    const size_t longer = std::max(before, length - before - 1);
    if (best == std::string::npos || longer < best_longer) {
      best = at;
      best_longer = longer;
    }
  }
  if (best == std::string::npos) return line;
  return line.substr(0, best + 1) + "\n" + line.substr(best + comma.size());
}

}  // namespace

std::string CloseButtonText(const std::string& end_text, bool red) {
  const std::string text = DisplayText(end_text);
  if (!red) return text + " " + kCloseText;
  std::string lines;
  const std::string dash = " – ";
  size_t from = 0;
  for (size_t at = text.find(dash);; at = text.find(dash, from)) {
    lines += Fitted(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    lines += "\n";
    from = at + dash.size();
  }
  return lines + "\n" + kCloseText;
}
