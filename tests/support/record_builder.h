// Test helper: raw DBF records of a record layout built from field texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xbase/field.h"

namespace testing_support {

// One record: byte 0 is '*' when `deleted`, else blank; each field gets its text as the DBF
// stores it: C, D, L left-aligned and blank-padded, N right-aligned, M as 10 blanks (the text
// is ignored). Texts longer than the field are cut. Missing values leave the field blank.
std::vector<uint8_t> MakeRecord(const xbase::RecordLayout& layout,
                                const std::vector<std::string>& values, bool deleted = false);

// The bytes of a hex string such as "20414243" (upper or lower case).
std::vector<uint8_t> FromHex(const std::string& hex);

}  // namespace testing_support
