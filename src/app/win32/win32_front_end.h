// The updater with its windows on Windows.
#pragma once

#include <string>

#include "run/start_options.h"

// Opens the main window and handles its messages until it is closed. `program_dir` is the
// update folder (the folder of the updater's own file). Answers the exit status
// (run/exit_status.h).
int RunWindows(const StartOptions& options, const std::string& program_dir);
