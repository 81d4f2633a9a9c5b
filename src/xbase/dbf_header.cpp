/*
 * Translates between the leading bytes of a table file and a DbfHeader. Parsing runs from the
 * fixed file header through the field descriptors to cross-checks of record length and record
 * count, and a contradiction found on the way ends in an exception with the byte offset. Building
 * produces the layout the parser reads back, and takes date and record count from the same
 * stamping step that refreshes a header read earlier.
 */
#include "xbase/dbf_header.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/bytes.h"
#include "base/letters.h"
#include "xbase/error.h"

namespace xbase {

namespace {

// Never returns, so the code after a failed check may rely on the checked value. `offset` counts
// from the start of the file.
[[noreturn]] void Damaged(const std::string& file, const std::string& what, uint64_t offset) {
  throw Error(ErrorKind::Corrupt, "Tabelle " + file + " ist beschädigt: " + what + " bei Offset " +
                                      std::to_string(offset) + ".");
}

// Uses local time, not UTC. The year byte holds tm_year as it is, so 2024 is stored as 124.
void StampDate(std::array<uint8_t, kFileHeaderSize>& raw) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  raw[1] = static_cast<uint8_t>(local.tm_year);  // years since 1900
  raw[2] = static_cast<uint8_t>(local.tm_mon + 1);
  raw[3] = static_cast<uint8_t>(local.tm_mday);
}

}  // namespace

// The parser also accepts 0x83, 0x87 and 0xF5. Those land in the default branch, so a caller must
// ask here before it touches memo data.
MemoKind DbfHeader::memo_kind() const {
  switch (version) {
    case 0x03:
    case 0x07:
      return MemoKind::None;
    case kVersionSmt:
      return MemoKind::Smt;
    default:
      return MemoKind::Unsupported;
  }
}

DbfHeader ParseDbfHeader(const uint8_t* bytes, size_t size, uint64_t file_size,
                         const std::string& file, bool salvage) {
  if (file_size < kFileHeaderSize || size < kFileHeaderSize) {
    Damaged(file, "Dateikopf unvollständig (" + std::to_string(file_size) + " Bytes)", 0);
  }
  DbfHeader h;
  std::memcpy(h.raw.data(), bytes, kFileHeaderSize);
  h.version = bytes[0];
  switch (h.version) {
    case 0x03:
    case 0x07:
    case 0x83:
    case 0x87:
    case 0xE5:
    case 0xF5:
      break;
    default:
      Damaged(file, "unbekannte Kennung " + std::to_string(h.version) + " (keine DBF-Datei)", 0);
  }
  h.record_count = base::ReadLe32(bytes + 4);
  h.header_length = base::ReadLe16(bytes + 8);
  h.record_length = base::ReadLe16(bytes + 10);
  // The least is 65 bytes: file header, one descriptor and the 0x0D. The 0x00 that BuildDbfHeader
  // adds after the terminator is not demanded.
  if (h.header_length < kFileHeaderSize + kDescriptorSize + 1) {
    Damaged(file, "Kopflänge " + std::to_string(h.header_length) + " zu klein", 8);
  }
  // The descriptor loop is bounded by header_length alone, so the length has to fit the buffer as
  // well as the file. It also keeps the subtraction for `room` from wrapping.
  if (h.header_length > file_size || h.header_length > size) {
    Damaged(file,
            "Kopflänge " + std::to_string(h.header_length) + " größer als die Datei (" +
                std::to_string(file_size) + " Bytes)",
            8);
  }

  // Descriptors up to the 0x0D terminator, never past the header length.
  std::vector<FieldDef> fields;
  size_t p = kFileHeaderSize;
  while (true) {
    // Must come before bytes[p] is read: after a last descriptor that ends exactly at
    // header_length, p already points past the header.
    if (p >= h.header_length) Damaged(file, "Ende der Feldbeschreibungen (0x0D) fehlt", p);
    if (bytes[p] == 0x0D) break;
    if (p + kDescriptorSize > h.header_length) {
      Damaged(file, "Feldbeschreibung reicht über die Kopflänge hinaus", p);
    }
    const uint8_t* d = bytes + p;
    FieldDef f;
    size_t name_length = 0;
    while (name_length < 10 && d[name_length] != 0) ++name_length;
    f.name.assign(reinterpret_cast<const char*>(d), name_length);
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    if (f.name.empty()) Damaged(file, "Feld ohne Namen", p);
    for (char c : f.name) {
      // The cast keeps bytes from 0x80 up from turning negative and being refused. Trailing blanks
      // are gone by now, so a blank found here lies inside the name and is rejected too.
      if (static_cast<unsigned char>(c) < 0x21) Damaged(file, "Steuerzeichen im Feldnamen", p);
    }
    const std::optional<FieldType> type = FieldTypeFromDescriptor(d[11]);
    if (!type) {
      const unsigned char t = static_cast<unsigned char>(d[11]);
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", t);
      std::string shown = (t >= 0x21 && t < 0x7F) ? std::string(1, static_cast<char>(t)) : hex;
      Damaged(file, "unbekannter Feldtyp '" + shown + "' im Feld " + f.name, p + 11);
    }
    f.type = *type;
    switch (f.type) {
      case FieldType::Character:
        f.width = base::ReadLe16(d + 16);
        break;
      case FieldType::Numeric:
      case FieldType::Float:
        f.width = d[16];
        f.decimals = d[17];
        // Decimals need a point and at least one digit before it: width 5 with 3 decimals passes
        // (3 + 2 = 5), width 4 with 3 does not.
        if (f.decimals > 0 && f.decimals + 2 > f.width) {
          Damaged(file, "Feld " + f.name + " hat mehr Dezimalstellen als Platz", p + 17);
        }
        break;
      case FieldType::Date:
      case FieldType::Logical:
      case FieldType::Memo:
        f.width = d[16];
        // The evaluators for date and logical fields are given an offset but no width, so these
        // widths must be exact.
        if (f.width != (f.type == FieldType::Date ? 8 : f.type == FieldType::Logical ? 1 : 10)) {
          Damaged(file, "Feld " + f.name + " hat die ungültige Breite " + std::to_string(f.width),
                  p + 16);
        }
        break;
    }
    if (f.width == 0) Damaged(file, "Feld " + f.name + " hat die Breite 0", p + 16);
    for (const FieldDef& other : fields) {
      if (!salvage && base::EqualIgnoringAsciiCase(other.name, f.name)) {
        Damaged(file, "Feldname " + f.name + " kommt doppelt vor", p);
      }
    }
    fields.push_back(std::move(f));
    p += kDescriptorSize;
  }
  if (fields.empty()) Damaged(file, "die Tabelle hat keine Felder", kFileHeaderSize);

  RecordLayout layout(fields);
  if (layout.record_length() != h.record_length) {
    Damaged(file,
            "Satzlänge " + std::to_string(h.record_length) + " passt nicht zu den Feldern (" +
                std::to_string(layout.record_length()) + ")",
            10);
  }
  // Whole records only: with a header of 98 bytes, records of 11 and a file of 131, room is 3.
  // Extra bytes at the end are tolerated, a count of 4 is not.
  const uint64_t room = (file_size - h.header_length) / h.record_length;
  if (!salvage && h.record_count > room) {
    Damaged(file,
            "Satzanzahl " + std::to_string(h.record_count) + " passt nicht zur Dateigröße " +
                std::to_string(file_size),
            4);
  }
  // Taken from the layout, because the local list never had its offsets set.
  h.fields = layout.fields();
  return h;
}

std::vector<uint8_t> BuildDbfHeader(uint8_t version, const std::vector<FieldDef>& fields,
                                    uint32_t record_count) {
  // Must fit 16 bits, and nothing here checks it: 2046 fields give 65506, one more would give
  // 65538. The caller keeps to kMaxFields.
  const size_t header_length = kFileHeaderSize + kDescriptorSize * fields.size() + 2;
  std::vector<uint8_t> out(header_length, 0);
  std::array<uint8_t, kFileHeaderSize> raw{};
  raw[0] = version;
  uint32_t record_length = 1;
  for (const FieldDef& f : fields) record_length += f.width;
  base::WriteLe16(raw.data() + 8, static_cast<uint16_t>(header_length));
  base::WriteLe16(raw.data() + 10, static_cast<uint16_t>(record_length));
  // Has to precede the copy into `out`, which would otherwise carry no date and no count.
  StampFileHeader(raw, record_count);
  std::memcpy(out.data(), raw.data(), kFileHeaderSize);
  uint8_t* d = out.data() + kFileHeaderSize;
  for (const FieldDef& f : fields) {
    // At most 10 bytes are copied, so byte 10 keeps the zero from the initial fill and ends the
    // name.
    std::memcpy(d, f.name.data(), f.name.size() < 10 ? f.name.size() : 10);
    d[11] = DescriptorByte(f.type);
    if (f.type == FieldType::Character) {
      base::WriteLe16(d + 16, f.width);
    } else {
      d[16] = static_cast<uint8_t>(f.width);
      d[17] = f.decimals;
    }
    d += kDescriptorSize;
  }
  d[0] = 0x0D;
  d[1] = 0x00;
  return out;
}

// Changes bytes 1 to 7 only; version, lengths, flags and reserved bytes stay as they were read.
void StampFileHeader(std::array<uint8_t, kFileHeaderSize>& raw, uint32_t record_count) {
  StampDate(raw);
  base::WriteLe32(raw.data() + 4, record_count);
}

}  // namespace xbase
