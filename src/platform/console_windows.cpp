/*
 * Sets up the Windows console through Win32 calls and reports a display.
 */
#include <windows.h>

#include "platform/console.h"

namespace platform {

void PrepareConsole() {
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails for output redirected to a file, which is then left alone.
  if (out != INVALID_HANDLE_VALUE && ::GetConsoleMode(out, &mode)) {
    ::SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

bool DisplayAvailable() {
  return true;
}

}  // namespace platform
