#include "xbase/field.h"

#include "base/letters.h"

namespace xbase {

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
    if (base::EqualIgnoringAsciiCase(fields_[i].name, name)) return i;
  }
  return std::nullopt;
}

}  // namespace xbase
