/*
 * Opens files through _wfopen, with path and mode both converted to wide strings.
 */
#include "platform/c_file.h"
#include "platform/windows_system.h"

namespace platform {

std::FILE* OpenCFile(const std::string& path, const char* mode) {
  return ::_wfopen(windows::WidePath(path).c_str(), windows::Wide(mode).c_str());
}

}  // namespace platform
