// The few C library calls of POSIX that the portable tests use and that Windows' C library
// lacks. The Windows test build includes this header in every test source (see
// tests/CMakeLists.txt), so the tests themselves stay as they are.
#pragma once

#include "platform/system_error.h"  // EDQUOT

#ifdef __cplusplus
extern "C" {
#endif

int setenv(const char* name, const char* value, int overwrite);
int unsetenv(const char* name);
// Replaces the trailing "XXXXXX" of `pattern` and creates that folder.
char* mkdtemp(char* pattern);

#ifdef __cplusplus
}
#endif
