// Small text helpers of the structure update: the comparisons of names in upper case and the
// test for a blank field.
#pragma once

#include <string>
#include <string_view>

namespace structure {

// Upper case of the letters a to z; every other byte stays as it is (names of tables, fields
// and tags are ASCII; the request names of the catalog are upper-cased this way).
std::string UpperAscii(std::string_view text);

// `text` without blanks and control characters at either end.
std::string Trim(std::string_view text);

}  // namespace structure
