// Entries for the tag sort's tests that stop a sorter at chosen points: keys of k bytes that
// begin with a number scattered over the record numbers, and the steps after adding them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "xbase/tag_sorter.h"

namespace testing_support {

// Adds the entries 1..count: the key of record i begins with i * 7919 mod `prime`, blanks after.
inline void AddScatteredKeys(xbase::TagSorter& sorter, uint16_t k, uint32_t count, uint32_t prime) {
  std::string key(k, ' ');
  for (uint32_t i = 1; i <= count; ++i) {
    const std::string digits = std::to_string(i * 7919u % prime);
    key.replace(0, digits.size(), digits);
    sorter.Add(reinterpret_cast<const uint8_t*>(key.data()), i);
  }
}

// Sorts and takes up to `taken` entries; answers how many came.
inline size_t SortAndTake(xbase::TagSorter& sorter, size_t taken) {
  sorter.Sort(nullptr);
  const uint8_t* entry = nullptr;
  uint32_t recno = 0;
  size_t came = 0;
  while (came < taken && sorter.Next(&entry, &recno)) ++came;
  return came;
}

}  // namespace testing_support
