// Process-wide properties of the table engine, set before the first table is opened.
#pragma once

#include <cstdint>

namespace xbase {

// Item 1101: the character order for character keys, a table of 256 16-bit weights
// (512 bytes). Keys compare by the weights of their bytes; equal weights fall back to the
// byte values, so the order stays total.
inline constexpr uint16_t kSysPropCollation = 1101;

// Sets one property from the buffer `data`; answers 0 on success, -1 for an unknown item.
// Not thread-safe: call it at start-up, before any table is opened.
int sx_SysProp(uint16_t item, const void* data);

}  // namespace xbase
