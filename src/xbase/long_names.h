// Field names longer than the DBF descriptor holds, or in mixed case.
//
// The DBF descriptor keeps a unique short name (at most 10 characters, upper case); the full
// names live in the companion file <table>.lfn, which this engine writes whenever at least one
// full name differs from its short name. A table without .lfn simply has its short names.
//
// .lfn layout (integers little-endian):
//
// | Offset      | Size | Meaning                                                            |
// |-------------|------|--------------------------------------------------------------------|
// | 0           | 4    | signature 'L' 'F' 'N' 0x1A                                         |
// | 4           | 2    | format version, 1                                                  |
// | 6           | 2    | field count n (equals the DBF's)                                   |
// | 8           | 4    | CRC-32 (IEEE 802.3) of the n entries                               |
// | 12          | 4    | reserved, 0                                                        |
// | 16 + 48 * i | 48   | entry of field i, in record order:                                 |
//
// Entry (48 bytes):
//
// | Offset | Size | Meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 11   | short name exactly as in the DBF descriptor, NUL-padded                 |
// | 11     | 1    | type letter as in the descriptor                                        |
// | 12     | 2    | width                                                                   |
// | 14     | 1    | decimals                                                                |
// | 15     | 1    | length L of the full name (1 .. 32)                                     |
// | 16     | 32   | full name (L bytes, then NUL padding)                                   |
//
// The file size is exactly 16 + 48 * n. Short name, type, width and decimals repeat the DBF
// descriptor so that a .lfn that belongs to another version of the table is noticed.
//
// A .lfn that is damaged (wrong signature, version, size or checksum, a bad entry) or that does
// not match the DBF (other field count, short name, type or width) is an error
// (ErrorKind::Corrupt): the table is not opened. Falling back to the short names silently would
// make every long-named field look removed, and copying the records into a rebuilt table (which
// matches fields by name) would then drop their values. The rebuild reads such a table through
// the salvage read (salvage_read.h), which says so, and matches the short names to the new
// table's long names by their first 10 characters (structure/record_copy.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xbase/field.h"

namespace xbase {

inline constexpr size_t kMaxFieldNameLength = 32;
inline constexpr size_t kMaxShortNameLength = 10;

// Checks a field name for CreateField: 1 .. 32 characters out of A-Z, a-z, 0-9 and '_'.
// Throws Error(ErrorKind::Definition).
void CheckFieldName(const std::string& name);

// Unique short names (upper case, at most 10 characters) for full names that are unique
// without regard to case. A name that fits keeps its upper-case form; longer names are cut to
// 10 characters, or, when that is taken, to fewer characters followed by a number.
std::vector<std::string> MakeShortNames(const std::vector<std::string>& full_names);

// True when some full name differs from its short name (then a .lfn file is needed).
bool NeedsLongNames(const std::vector<FieldDef>& fields, const std::vector<std::string>& shorts);

// The content of the .lfn file for fields with full names and their short names.
std::vector<uint8_t> BuildLongNameFile(const std::vector<FieldDef>& fields,
                                       const std::vector<std::string>& shorts);

// The full names from a .lfn file, checked against the fields of the DBF (which carry the
// stored short names). Throws Error(ErrorKind::Corrupt) naming `file`.
std::vector<std::string> ParseLongNameFile(const uint8_t* data, size_t size,
                                           const std::vector<FieldDef>& stored_fields,
                                           const std::string& file);

}  // namespace xbase
