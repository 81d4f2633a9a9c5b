#include "xbase/field.h"

namespace xbase {

namespace {
bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace

RecordLayout::RecordLayout(std::vector<FieldDef> fields) : fields_(std::move(fields)) {
  uint32_t offset = 1;  // byte 0 is the deletion flag
  for (FieldDef& f : fields_) {
    f.offset = offset;
    offset += f.width;
  }
  record_length_ = offset;
}

std::optional<size_t> RecordLayout::Find(const std::string& name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (EqualIgnoringAsciiCase(fields_[i].name, name)) return i;
  }
  return std::nullopt;
}

}  // namespace xbase
