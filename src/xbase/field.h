// Field definitions and the view of one record that key expressions are evaluated on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// The type of a field. Its letter exists only where it crosses a boundary: the type byte of a
// DBF field descriptor (and its copy in the .lfn file), and the letter of the definition
// interface (AddFD, Table::CreateField, Table::FieldType, the tools' JSON). Everything between
// branches on this enum.
//
// Adding a field type:
//  - add the enumerator here and build: the switches on FieldType have no default on purpose,
//    so -Wswitch (with -Werror) lists every place that must handle the new type;
//  - give it its letters in FieldTypeFromDescriptor/DescriptorByte and in
//    FieldTypeFromLetter/FieldTypeLetter (field.cpp) and their test table;
//  - its row in the value conversion table of conversion.h (EncodeField, DecodeField,
//    FieldText);
//  - if a key can be built on it: the field node of key expressions (expression.cpp) and the
//    key types of the index (key_value.h).
enum class FieldType : uint8_t {
  Character,  // C: text, width 1 to 65535
  Numeric,    // N: a number as right-aligned text, with decimals
  Float,      // F: read and written like N; only found in files made elsewhere, never created
  Date,       // D: YYYYMMDD, width 8
  Logical,    // L: one byte, T/F (Y/N read as well), width 1
  Memo,       // M: a 10-byte reference into the SMT memo file
};

// The type byte (offset 11) of a DBF field descriptor. Reading accepts lower-case letters;
// nullopt for a byte that names no type the engine reads. Writing gives the upper-case letter.
std::optional<FieldType> FieldTypeFromDescriptor(uint8_t byte);
uint8_t DescriptorByte(FieldType type);

// The one-letter type of the definition interface, in either letter case; nullopt for
// anything else (also for more than one letter). Answering gives the upper-case letter.
std::optional<FieldType> FieldTypeFromLetter(std::string_view letter);
char FieldTypeLetter(FieldType type);

struct FieldDef {
  std::string name;  // full name as defined (up to 13 characters, case kept)
  FieldType type = FieldType::Character;
  uint16_t width = 0;    // bytes in the record
  uint8_t decimals = 0;  // N fields only
  uint32_t offset = 0;   // offset in the record (byte 0 is the deletion flag)
};

// The fields of a table in record order.
class RecordLayout {
 public:
  RecordLayout() = default;
  explicit RecordLayout(std::vector<FieldDef> fields);

  const std::vector<FieldDef>& fields() const { return fields_; }
  uint32_t record_length() const { return record_length_; }  // including the deletion flag
  // Position of the field with this name, compared without regard to ASCII letter case.
  std::optional<size_t> Find(const std::string& name) const;

 private:
  std::vector<FieldDef> fields_;
  uint32_t record_length_ = 1;
};

// The raw bytes of one record as stored in the DBF (byte 0 = deletion flag '*' or ' ').
struct RecordView {
  const RecordLayout* layout = nullptr;
  const uint8_t* data = nullptr;
};

}  // namespace xbase
