// The C library's buffered files for paths of the program (UTF-8): the protocol and the files
// the tools write. On Windows the C library reads a narrow path in the system's code page, so
// the path goes through UTF-16 there.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// As std::fopen; nullptr on failure.
std::FILE* OpenCFile(const std::string& path, const char* mode);

}  // namespace platform
