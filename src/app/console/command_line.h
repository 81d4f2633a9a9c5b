// The command line of vlup: `vlup [DATENPFAD] [Optionen]`, and the choice of front end.
#pragma once

#include <string>
#include <vector>

#include "run/start_options.h"

struct CommandLine {
  StartOptions start;
  bool console = false;  // --konsole
  bool help = false;     // --help, -h
  bool version = false;  // --version
  std::string error;     // German message when the command line is not understood
};

// `args` without the program's own name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The German help text (--help), and the hint that follows an error message.
std::string HelpText();
inline constexpr const char* kUsageHint =
    "Aufruf: vlup [DATENPFAD] [Optionen]   (Hilfe: vlup --help)";

// The terminal front end is used with --konsole, when no display is available (on POSIX
// neither DISPLAY nor WAYLAND_DISPLAY is set; Windows always has its desktop), or when the
// program was built without the windows.
bool UseConsole(const CommandLine& command_line, bool window_built);
