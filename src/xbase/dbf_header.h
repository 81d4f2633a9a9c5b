// The header of a DBF data file: the 32-byte file header and the field descriptors.
//
// File header (32 bytes, integers little-endian):
//
// | Offset | Size | Meaning                                                                  |
// |--------|------|--------------------------------------------------------------------------|
// | 0      | 1    | version: 0x03 plain, 0xE5 with SMT memo file (also read: 0x07, 0x83,     |
// |        |      | 0x87, 0xF5, which name other memo kinds)                                 |
// | 1      | 3    | date of last update: year - 1900, month, day                             |
// | 4      | 4    | record count                                                             |
// | 8      | 2    | header length = offset of record 1 (we write 32 + 32 * fields + 2)       |
// | 10     | 2    | record length, deletion flag included (= 1 + sum of the field widths)    |
// | 12     | 16   | reserved; written as 0, kept as found when a header is rewritten         |
// | 28     | 1    | table flags (bit 0: a production index exists)                           |
// | 29     | 1    | code page mark (kept as found, 0 in new files)                           |
// | 30     | 2    | reserved                                                                 |
//
// Field descriptor (32 bytes each from offset 32, in record order; ends with 0x0D, then 0x00):
//
// | Offset | Size | Meaning                                                                  |
// |--------|------|--------------------------------------------------------------------------|
// | 0      | 11   | name, at most 10 characters, upper case, NUL-padded (byte 10 always 0)   |
// | 11     | 1    | type letter C, N, F, D, L or M                                           |
// | 12     | 4    | field offset in the record (written 0; readers sum the widths)           |
// | 16     | 1    | width (C: low byte of the width)                                         |
// | 17     | 1    | decimals (C: high byte of the width, so C fields can exceed 255)         |
// | 18     | 14   | flags and reserved bytes, written 0                                      |
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "xbase/field.h"

namespace xbase {

inline constexpr uint8_t kVersionPlain = 0x03;
inline constexpr uint8_t kVersionSmt = 0xE5;
inline constexpr size_t kFileHeaderSize = 32;
inline constexpr size_t kDescriptorSize = 32;
inline constexpr size_t kMaxFields = 2046;  // the header length must fit 16 bits

enum class MemoKind { None, Smt, Unsupported };

struct DbfHeader {
  std::array<uint8_t, kFileHeaderSize> raw{};  // as read; unknown bytes are written back
  uint8_t version = kVersionPlain;
  uint32_t record_count = 0;
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  std::vector<FieldDef> fields;  // names as stored in the descriptors

  MemoKind memo_kind() const;
};

// Parses the header from the first bytes of the file (`size` bytes at `bytes`; at most the
// header length is needed). `file_size` is the file's length, `file` its name for messages.
// Throws Error(ErrorKind::Corrupt) naming the file and the offset of what is wrong.
// `salvage`: for the salvage read (salvage_read.h), which counts the records in the file
// itself and matches fields by position: a record count larger than the file can hold and
// field names that repeat are let through.
DbfHeader ParseDbfHeader(const uint8_t* bytes, size_t size, uint64_t file_size,
                         const std::string& file, bool salvage = false);

// The complete header (file header, descriptors, 0x0D 0x00) of a new table whose fields carry
// their stored (short) names. The date is today's.
std::vector<uint8_t> BuildDbfHeader(uint8_t version, const std::vector<FieldDef>& fields,
                                    uint32_t record_count);

// Puts today's date and the record count into a file header read earlier.
void StampFileHeader(std::array<uint8_t, kFileHeaderSize>& raw, uint32_t record_count);

// Earlier names of the little-endian helpers of base/bytes.h (the tests still use them).
inline constexpr auto& ReadU16 = base::ReadLe16;
inline constexpr auto& ReadU32 = base::ReadLe32;
inline constexpr auto& WriteU16 = base::WriteLe16;
inline constexpr auto& WriteU32 = base::WriteLe32;

}  // namespace xbase
