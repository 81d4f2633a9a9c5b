// The table list of the structure update: 134 slots of table names without extension, in
// the order in which every data folder is processed. Slots 30, 32 and 113 are empty.
#pragma once

#include <array>
#include <string_view>

namespace update {

inline constexpr int kTableListSize = 134;
extern const std::array<std::string_view, kTableListSize> kTableList;

}  // namespace update
