#include "xbase/field.h"

#include "base/letters.h"

namespace xbase {

// The definition letter and the descriptor byte are the same letter; both sides accept it in
// either case.
std::optional<FieldType> FieldTypeFromDescriptor(uint8_t byte) {
  switch (base::UpperAscii(static_cast<char>(byte))) {
    case 'C':
      return FieldType::Character;
    case 'N':
      return FieldType::Numeric;
    case 'F':
      return FieldType::Float;
    case 'D':
      return FieldType::Date;
    case 'L':
      return FieldType::Logical;
    case 'M':
      return FieldType::Memo;
    default:
      return std::nullopt;
  }
}

uint8_t DescriptorByte(FieldType type) {
  switch (type) {
    case FieldType::Character:
      return 'C';
    case FieldType::Numeric:
      return 'N';
    case FieldType::Float:
      return 'F';
    case FieldType::Date:
      return 'D';
    case FieldType::Logical:
      return 'L';
    case FieldType::Memo:
      return 'M';
  }
  return '?';  // not reached: every type is handled above
}

std::optional<FieldType> FieldTypeFromLetter(std::string_view letter) {
  if (letter.size() != 1) return std::nullopt;
  return FieldTypeFromDescriptor(static_cast<uint8_t>(letter[0]));
}

char FieldTypeLetter(FieldType type) {
  return static_cast<char>(DescriptorByte(type));
}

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
