// What the shop's own program does to a table while no update runs: it writes the data file
// the way every xBase program does, not through our table component.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "base/bytes.h"
#include "support/temp_dir.h"

namespace testing_support {

// Appends a copy of the last record (not marked deleted) to the data file `dbf`: the record
// at the end, the end mark after it, the count in the header. Answers the new record's number.
// The index is not touched (the shop's program would add its keys; a table that the update
// does not rebuild afterwards lacks them in its tags).
inline uint32_t AppendLikeTheShop(const std::string& dbf) {
  std::string bytes = ReadFile(dbf);
  if (bytes.size() < 32) throw std::runtime_error("kein Tabellenkopf: " + dbf);
  const auto* header = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint32_t count = base::ReadLe32(header + 4);
  const uint16_t header_length = base::ReadLe16(header + 8);
  const uint16_t record_length = base::ReadLe16(header + 10);
  const size_t end = header_length + static_cast<size_t>(count) * record_length;
  if (count == 0 || end > bytes.size()) throw std::runtime_error("kein Satz zum Kopieren: " + dbf);
  std::string record = bytes.substr(end - record_length, record_length);
  record[0] = ' ';
  bytes.resize(end);
  bytes += record;
  bytes += '\x1A';
  uint8_t new_count[4];
  base::WriteLe32(new_count, count + 1);
  std::memcpy(bytes.data() + 4, new_count, 4);
  std::ofstream(dbf, std::ios::binary | std::ios::trunc) << bytes;
  return count + 1;
}

}  // namespace testing_support
