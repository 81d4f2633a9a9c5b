// The exit status of the program after the start operations (see `vlup --help`).
#pragma once

#include "run/main_window_controller.h"

inline constexpr int kExitFinished = 0;    // every run that started went through to its end
inline constexpr int kExitRunFailed = 1;   // a run ended by a failure, or tables not updated
inline constexpr int kExitUsage = 2;       // the command line was not understood
inline constexpr int kExitNothingRan = 3;  // no run: answered No, nothing to start, start-up failed

inline int ExitStatus(const MainWindowController& controller) {
  if (controller.RunsFailed() > 0 || controller.RunsWithProblems() > 0) return kExitRunFailed;
  if (controller.RunsFinished() > 0) return kExitFinished;
  return kExitNothingRan;
}
