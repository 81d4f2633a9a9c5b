// Whether the table engine can create index tags yet. Tests that need tags skip themselves
// (with this reason) until it can, and then run by themselves.
#pragma once

#include <string>

namespace testing_support {

// Writes a small table below `scratch_folder` and tries to create a tag on it.
bool IndexTagsSupported(const std::string& scratch_folder);

inline constexpr const char* kNoIndexYet = "the table engine does not create index tags yet";

}  // namespace testing_support
