// Text for a person to read. Texts that come from tables (table and field names, values in a
// message) are Windows-1252; the program's own texts and paths are UTF-8. The screen and the
// terminal need UTF-8.
#pragma once

#include <string>

// `text` as UTF-8: valid UTF-8 stays as it is, anything else is read as Windows-1252. (A
// Windows-1252 text with letters above 0x7F is practically never valid UTF-8.)
std::string DisplayText(const std::string& text);

// CR LF and lone CR line breaks become LF.
std::string UnixLineBreaks(const std::string& text);
