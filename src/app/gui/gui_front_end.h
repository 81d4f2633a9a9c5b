// The updater with its windows.
#pragma once

#include <string>

#include "run/start_options.h"

// Opens the main window and runs the event loop until it is closed. `program_dir` is the
// update folder (the folder of the updater's own file). Answers the exit status
// (run/exit_status.h).
int RunGui(int& argc, char** argv, const StartOptions& options, const std::string& program_dir);
