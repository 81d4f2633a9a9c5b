#include "run/updateform.h"

#include "platform/fs.h"

void TUpdateform::edPathChange() {
  // Trim blanks and control characters at both ends, as the platform's Trim does.
  size_t begin = 0;
  size_t end = edPath.size();
  while (begin < end && static_cast<unsigned char>(edPath[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(edPath[end - 1]) <= ' ') --end;
  edSichPath = edPath.substr(begin, end - begin) + platform::kSeparator + "sich";
}
