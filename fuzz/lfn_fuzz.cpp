// Fuzz target for the .lfn long-name file, checked against the fields of a DBF.
//
// Input layout: one flag byte, then the .lfn file. With bit 0 of the flag set, the fields the
// file is checked against are taken from its own entries and the checksum is set right, so
// that the input reaches the checks behind the checksum; otherwise the fields are fixed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/crc32.h"
#include "xbase/error.h"
#include "xbase/field.h"
#include "xbase/long_names.h"

namespace {

constexpr size_t kHeader = 16;
constexpr size_t kEntry = 48;

std::vector<xbase::FieldDef> FixedFields() {
  return {{"KUNDNR", xbase::FieldType::Numeric, 8, 0, 1},
          {"NAME", xbase::FieldType::Character, 30, 0, 9},
          {"UP_NACHLAS", xbase::FieldType::Numeric, 6, 2, 39},
          {"BEMERKUNG", xbase::FieldType::Memo, 10, 0, 45}};
}

// The fields that the entries of `lfn` describe (as far as they are whole).
std::vector<xbase::FieldDef> FieldsOfEntries(const std::vector<uint8_t>& lfn) {
  std::vector<xbase::FieldDef> fields;
  for (size_t at = kHeader; at + kEntry <= lfn.size(); at += kEntry) {
    xbase::FieldDef f;
    size_t n = 0;
    while (n < 11 && lfn[at + n] != 0) ++n;
    f.name.assign(reinterpret_cast<const char*>(&lfn[at]), n);
    const auto type = xbase::FieldTypeFromDescriptor(lfn[at + 11]);
    f.type = type ? *type : xbase::FieldType::Character;
    f.width = base::ReadLe16(&lfn[at + 12]);
    f.decimals = lfn[at + 14];
    fields.push_back(f);
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flag = data[0];
  std::vector<uint8_t> lfn(data + 1, data + size);
  std::vector<xbase::FieldDef> fields = FixedFields();
  if ((flag & 1) && lfn.size() >= kHeader) {
    fields = FieldsOfEntries(lfn);
    base::WriteLe32(&lfn[8], base::Crc32(lfn.data() + kHeader, lfn.size() - kHeader));
  }
  try {
    const std::vector<std::string> names =
        xbase::ParseLongNameFile(lfn.data(), lfn.size(), fields, "t.lfn");
    if (names.size() != fields.size()) std::abort();
    // What was accepted must be writable again and parse to the same names.
    std::vector<xbase::FieldDef> full = fields;
    std::vector<std::string> shorts;
    for (size_t i = 0; i < full.size(); ++i) {
      shorts.push_back(full[i].name);
      full[i].name = names[i];
    }
    const std::vector<uint8_t> again = xbase::BuildLongNameFile(full, shorts);
    if (xbase::ParseLongNameFile(again.data(), again.size(), fields, "t.lfn") != names) {
      std::abort();
    }
  } catch (const xbase::Error&) {
  }
  return 0;
}
