// The short code of a lens supplier as it names the supplier's price list files.
//
// The code comes from a table that users edit, and it becomes part of a file name in the
// price folder. A code that would make the name point elsewhere (a path separator, a drive, a
// name of "." or "..") or that no file name can hold (control characters) is refused. An
// empty code is valid: its files are named by the suffix alone ("typ.dbf").
#pragma once

#include <string>
#include <string_view>

namespace prices {

struct ShortCode {
  std::string name;     // UTF-8, blanks at both ends removed; valid when `refusal` is empty
  std::string refusal;  // why the code cannot name files (German), empty when it can
};

// `raw`: the field's text in the table's code page (Windows-1252).
ShortCode ShortCodeForFiles(std::string_view raw);

}  // namespace prices
