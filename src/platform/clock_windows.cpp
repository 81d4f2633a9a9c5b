#include "platform/clock.h"

#include <windows.h>

namespace platform {

int64_t CoarseMilliseconds() {
  // The tick count is a counter in memory, advanced with the system timer.
  return static_cast<int64_t>(GetTickCount64());
}

}  // namespace platform
