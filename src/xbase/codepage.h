// Windows-1252 (the code page of the table data) to and from UTF-8 (what the screen, the
// console and POSIX file names use). Table text is stored and copied as Windows-1252 bytes;
// only what is shown to a person, or used as a file name, goes through these functions.
#pragma once

#include <string>
#include <string_view>

namespace xbase {

// Every byte has a meaning: the five bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, as Windows does.
std::string Cp1252ToUtf8(std::string_view text);

// Characters that Windows-1252 cannot hold, and bytes that are not valid UTF-8, become '?';
// `lossless` (when given) tells whether that happened.
std::string Utf8ToCp1252(std::string_view text, bool* lossless = nullptr);

}  // namespace xbase
