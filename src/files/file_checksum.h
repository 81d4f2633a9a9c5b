// Size and CRC-32 of a whole file, read piece by piece, and a copy into an open file that
// answers the same figures for what it wrote: the backup's manifest records them, and the
// restore checks every backup file against them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/fs.h"  // FileProgress

namespace files {

struct FileSum {
  uint64_t size = 0;
  uint32_t crc = 0;
  friend bool operator==(const FileSum&, const FileSum&) = default;
};

// Reads the file at `path`; nullopt when it cannot be read (the German reason in `failure`).
// `progress` hears the bytes read so far of the whole after each piece, so that a window stays
// alive while a large table is read.
std::optional<FileSum> ChecksumOfFile(const std::string& path, std::string* failure,
                                      const platform::FileProgress& progress = {});

// Whether the files `a` and `b` hold the same bytes, read side by side piece by piece; when they
// do, the size and checksum of those bytes (one read of each file, none of them twice).
// nullopt when they differ or one cannot be read.
std::optional<FileSum> SumIfSameContent(const std::string& a, const std::string& b,
                                        const platform::FileProgress& progress = {});

// Writes the content of the file `source` into `target` (open for writing, from offset 0) and
// answers the size and checksum of the bytes read and written; nullopt with the reason in
// `failure` when a read or write fails. `target_path` names the target in that reason.
std::optional<FileSum> CopyIntoFile(const std::string& source, platform::File& target,
                                    const std::string& target_path, std::string* failure);

}  // namespace files
