/*
 * Opens files through std::fopen, passing the path's bytes on unchanged.
 */
#include "platform/c_file.h"

namespace platform {

std::FILE* OpenCFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

}  // namespace platform
