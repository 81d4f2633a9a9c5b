// The coarse clock that paces display updates: it must move forward with real time, in steps
// no coarser than the 30 ms pacing needs, and never go back.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

TEST(CoarseClock, FollowsRealTimeAndNeverGoesBack) {
  const int64_t start = platform::CoarseMilliseconds();
  const auto real_start = std::chrono::steady_clock::now();
  int64_t last = start;
  int steps = 0;
  // Read it for a while: every reading at least the one before, and it moves on several times
  // (a clock stuck at one value would hold the display still forever).
  while (std::chrono::steady_clock::now() - real_start < std::chrono::milliseconds(120)) {
    const int64_t now = platform::CoarseMilliseconds();
    ASSERT_GE(now, last);
    if (now != last) ++steps;
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(steps, 3);
  // At least 120 ms of real time have passed; the reading may lag by one step (up to 16 ms).
  const int64_t end = platform::CoarseMilliseconds();
  EXPECT_GE(end, last);
  EXPECT_GE(end - start, 100);
}

}  // namespace
