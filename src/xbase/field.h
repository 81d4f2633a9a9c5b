// Field definitions and the view of one record that key expressions are evaluated on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xbase {

struct FieldDef {
  std::string name;     // full name as defined (up to 13 characters, case kept)
  char type = 'C';      // 'C', 'N', 'D', 'L' or 'M'
  uint16_t width = 0;   // bytes in the record
  uint8_t decimals = 0; // N fields only
  uint32_t offset = 0;  // offset in the record (byte 0 is the deletion flag)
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
