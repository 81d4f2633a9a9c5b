#pragma once

#include <cstdint>

namespace platform {

// Milliseconds on a monotonic clock that is cheap to read but coarse (it advances in steps of
// a few milliseconds, on Windows up to 16). Made for pacing: code that asks per record whether
// the display is due calls it millions of times, where the precise clock costs several percent
// of a run. Not for measuring.
int64_t CoarseMilliseconds();

}  // namespace platform
