#pragma once

#include <cstdint>

#include "platform/clock.h"

// Shows a record counter no more often than a person can read it: the first call is always
// due, then one every 30 ms. The bar and the counter are set exactly once more when the work
// is done, by the caller. Asked once per record, so it reads the cheap coarse clock.
class CounterDisplay {
 public:
  bool Due() {
    const int64_t now = platform::CoarseMilliseconds();
    if (shown_ && now - last_ms_ < 30) return false;
    shown_ = true;
    last_ms_ = now;
    return true;
  }

 private:
  bool shown_ = false;
  int64_t last_ms_ = 0;
};
