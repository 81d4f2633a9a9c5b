#pragma once

#include <chrono>

// Shows a record counter no more often than a person can read it: the first call is always
// due, then one every 30 ms. The bar and the counter are set exactly once more when the work
// is done, by the caller.
class CounterDisplay {
 public:
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(30)) return false;
    shown_ = true;
    last_ = now;
    return true;
  }

 private:
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};
