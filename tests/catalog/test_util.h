// Small helpers shared by the catalog tests.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "catalog/entry.h"

namespace catalog_test {

// ASCII upper case, as names are compared in xBase.
inline std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The first request name: how failures name an entry.
inline std::string Label(const catalog::Entry& entry) {
  return entry.requests.empty() ? "#" + std::to_string(entry.number)
                                : std::string(entry.requests[0]);
}

// The entry with this request name; fails the calling test when there is none.
inline const catalog::Entry& Get(std::string_view request) {
  const catalog::Entry* entry = catalog::FindEntry(request);
  if (entry == nullptr) throw std::runtime_error("no catalog entry " + std::string(request));
  return *entry;
}

}  // namespace catalog_test
