// Checking the production index of a table against its data: every tag's tree is walked and
// checked, every key and FOR condition is evaluated anew over all records (deleted ones
// included), and the result is compared with the tag's entries.
#pragma once

#include <string>
#include <vector>

#include "xbase/table.h"

namespace xbase {

// At most this many differences are listed per tag; a last line counts the rest.
inline constexpr size_t kMaxDifferencesPerTag = 20;

// One German message per difference, each starting with "Tag NAME: ": first damaged trees and
// tags whose expressions cannot be evaluated, then entries missing, entries too many, wrong
// keys and entries out of order, tags in file order; empty when every tag agrees with the
// data. Tags that the application keeps itself (custom tags) have only their tree checked. The
// table must be open; it is read only, and afterwards positioned on its first record. Failures of
// reading (a damaged data file, a failing disk) are thrown as xbase::Error, not listed.
std::vector<std::string> CheckTableIndex(Table& table);

}  // namespace xbase
