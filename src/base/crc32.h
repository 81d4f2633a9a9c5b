// The checksum of the engine's small companion files (the .lfn long-name file and the journal
// of a whole-file replacement): the common CRC-32 (reflected polynomial 0xEDB88320, start and
// final XOR 0xFFFFFFFF; "123456789" gives 0xCBF43926). Files on disk carry it, so it must
// never change.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

uint32_t Crc32(const uint8_t* data, size_t size);

}  // namespace base
