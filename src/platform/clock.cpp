#include "platform/clock.h"

#include <time.h>

namespace platform {

int64_t CoarseMilliseconds() {
  // The coarse clock is read from memory the kernel keeps up to date, without reading the
  // hardware counter.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace platform
