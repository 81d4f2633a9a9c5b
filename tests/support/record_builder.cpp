/*
 * Builds raw test bytes in two independent ways: a DBF record filled from field texts by the
 * layout's offsets and widths, and a byte vector parsed from pairs of hex digits.
 */
#include "support/record_builder.h"

#include <cstring>
#include <stdexcept>

namespace testing_support {

std::vector<uint8_t> MakeRecord(const xbase::RecordLayout& layout,
                                const std::vector<std::string>& values, bool deleted) {
  std::vector<uint8_t> rec(layout.record_length(), ' ');
  rec[0] = deleted ? '*' : ' ';
  const auto& fields = layout.fields();
  for (size_t i = 0; i < fields.size() && i < values.size(); ++i) {
    const xbase::FieldDef& f = fields[i];
    if (f.type == xbase::FieldType::Memo) continue;
    const std::string& v = values[i];
    const size_t n = std::min<size_t>(v.size(), f.width);
    // A numeric text of 2 characters in a field 5 wide starts at 3, after the blanks; one that was
    // cut fills the field and starts at 0.
    const size_t at = f.type == xbase::FieldType::Numeric ? f.width - n : 0;
    std::memcpy(rec.data() + f.offset + at, v.data(), n);
  }
  return rec;
}

std::vector<uint8_t> FromHex(const std::string& hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("no hex digit");
  };
  // Checked first, because halving the size would silently drop a last single digit.
  if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex length");
  std::vector<uint8_t> out(hex.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<uint8_t>(nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1]));
  }
  return out;
}

}  // namespace testing_support
