// Small text helpers of the structure update: the test for a blank field. Names are compared in
// upper case with base::UpperAscii (names of tables, fields and tags are ASCII; the request
// names of the catalog are upper-cased that way).
#pragma once

#include <string>
#include <string_view>

namespace structure {

// `text` without blanks and control characters at either end.
std::string Trim(std::string_view text);

}  // namespace structure
