// The updater on the terminal: the main window's start-up and start operation without a
// window. The paths are found as in the window, shown, and the start question is asked on
// the terminal (unless --ja); each run reports its progress line by line.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "run/start_options.h"

struct ConsoleStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool out_is_terminal;
};

// Runs the start-up and, when confirmed, the runs. `program_dir` is the update folder (the
// folder of the updater's own file). Answers the exit status (run/exit_status.h).
int RunConsole(const StartOptions& options, const std::string& program_dir, ConsoleStreams streams);
