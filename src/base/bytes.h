// Integers in byte buffers: every file format of the engine stores its integers little-endian
// (DBF headers, SMT blocks, NSX pages, the .lfn companion); numeric index keys are big-endian so
// that their bytes sort like their values. These helpers read and write such integers at any
// address: a field inside a page or a record is seldom aligned, so nothing here may depend on
// the alignment or the byte order of the host.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace base {

namespace bytes_detail {

// The byte-swap built-ins of GCC and Clang are usable in constant expressions too.
template <class T>
constexpr T Swapped(T v) {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
  if constexpr (sizeof(T) == 2) {
    return __builtin_bswap16(v);
  } else if constexpr (sizeof(T) == 4) {
    return __builtin_bswap32(v);
  } else {
    return __builtin_bswap64(v);
  }
}

// At run time one (unaligned-safe) memcpy, which compilers turn into a single load or store;
// in constant expressions the same value byte by byte.
template <class T, std::endian order>
constexpr T Read(const uint8_t* p) {
  static_assert(std::is_unsigned_v<T>);
  if (std::is_constant_evaluated()) {
    T v = 0;
    for (unsigned i = 0; i < sizeof(T); ++i) {
      const unsigned shift = order == std::endian::little ? 8 * i : 8 * (sizeof(T) - 1 - i);
      v = static_cast<T>(v | (static_cast<T>(p[i]) << shift));
    }
    return v;
  }
  T v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native != order) v = Swapped(v);
  return v;
}

template <class T, std::endian order>
constexpr void Write(uint8_t* p, T v) {
  static_assert(std::is_unsigned_v<T>);
  if (std::is_constant_evaluated()) {
    for (unsigned i = 0; i < sizeof(T); ++i) {
      const unsigned shift = order == std::endian::little ? 8 * i : 8 * (sizeof(T) - 1 - i);
      p[i] = static_cast<uint8_t>(v >> shift);
    }
    return;
  }
  if constexpr (std::endian::native != order) v = Swapped(v);
  std::memcpy(p, &v, sizeof v);
}

}  // namespace bytes_detail

constexpr uint16_t ReadLe16(const uint8_t* p) {
  return bytes_detail::Read<uint16_t, std::endian::little>(p);
}
constexpr uint32_t ReadLe32(const uint8_t* p) {
  return bytes_detail::Read<uint32_t, std::endian::little>(p);
}
constexpr uint64_t ReadLe64(const uint8_t* p) {
  return bytes_detail::Read<uint64_t, std::endian::little>(p);
}
constexpr void WriteLe16(uint8_t* p, uint16_t v) {
  bytes_detail::Write<uint16_t, std::endian::little>(p, v);
}
constexpr void WriteLe32(uint8_t* p, uint32_t v) {
  bytes_detail::Write<uint32_t, std::endian::little>(p, v);
}
constexpr void WriteLe64(uint8_t* p, uint64_t v) {
  bytes_detail::Write<uint64_t, std::endian::little>(p, v);
}

constexpr uint16_t ReadBe16(const uint8_t* p) {
  return bytes_detail::Read<uint16_t, std::endian::big>(p);
}
constexpr uint32_t ReadBe32(const uint8_t* p) {
  return bytes_detail::Read<uint32_t, std::endian::big>(p);
}
constexpr uint64_t ReadBe64(const uint8_t* p) {
  return bytes_detail::Read<uint64_t, std::endian::big>(p);
}
constexpr void WriteBe16(uint8_t* p, uint16_t v) {
  bytes_detail::Write<uint16_t, std::endian::big>(p, v);
}
constexpr void WriteBe32(uint8_t* p, uint32_t v) {
  bytes_detail::Write<uint32_t, std::endian::big>(p, v);
}
constexpr void WriteBe64(uint8_t* p, uint64_t v) {
  bytes_detail::Write<uint64_t, std::endian::big>(p, v);
}

// How many leading bytes of a and b (n bytes each) are equal: eight at a time, the first
// differing byte of a word found from its lowest differing bits (big-endian words compare
// from the top), then the rest byte by byte.
inline size_t SharedLength(const uint8_t* a, const uint8_t* b, size_t n) {
  size_t d = 0;
  for (; d + 8 <= n; d += 8) {
    const uint64_t x = ReadBe64(a + d) ^ ReadBe64(b + d);
    if (x != 0) return d + static_cast<size_t>(std::countl_zero(x)) / 8;
  }
  while (d < n && a[d] == b[d]) ++d;
  return d;
}

}  // namespace base
