/*
 * Provides the POSIX environment and temporary folder calls on top of the Windows C runtime,
 * reporting results the POSIX way.
 */
#include <direct.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/windows_posix.h"

extern "C" {

int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name) != nullptr) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

int unsetenv(const char* name) {
  return _putenv_s(name, "") == 0 ? 0 : -1;  // an empty value removes the variable
}

char* mkdtemp(char* pattern) {
  const size_t length = std::strlen(pattern);
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // The counter gives calls within one clock tick different numbers; the modulo keeps the number
    // to six digits, so the padding length below cannot go negative.
    const unsigned value =
        (static_cast<unsigned>(::GetCurrentProcessId()) * 7919u + ::GetTickCount() + ++counter) %
        1000000u;
    std::string digits = std::to_string(value);
    // 4711 becomes "004711", exactly filling the six places.
    digits.insert(0, 6 - digits.size(), '0');
    std::memcpy(pattern + length - 6, digits.data(), 6);
    if (_mkdir(pattern) == 0) return pattern;
    // Only a name already taken is worth another number.
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // extern "C"
