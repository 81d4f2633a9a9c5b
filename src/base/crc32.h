// The checksum of the engine's small companion files (the .lfn long-name file and the journal
// of a whole-file replacement) and of the files listed in a backup's manifest: the common CRC-32
// (reflected polynomial 0xEDB88320, start and final XOR 0xFFFFFFFF; "123456789" gives 0xCBF43926).
// Files on disk carry it, so it must never change.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

uint32_t Crc32(const uint8_t* data, size_t size);
// The checksum of the bytes that gave `crc` followed by `data`, for files read piece by piece:
// Crc32Extend(Crc32(a), b) == Crc32(a + b), and Crc32Extend(0, data) == Crc32(data).
uint32_t Crc32Extend(uint32_t crc, const uint8_t* data, size_t size);

}  // namespace base
