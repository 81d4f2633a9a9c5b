// vlup: the updater. It opens the main window when a display is available (on Windows always),
// else it works on the terminal (see `vlup --help`).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/console/command_line.h"
#include "app/console/console_front_end.h"
#include "platform/console.h"
#include "platform/fs.h"
#include "run/exit_status.h"

#if defined(VLUP_HAVE_WIN32)
#include "app/win32/win32_front_end.h"
constexpr bool kWindowBuilt = true;
#elif defined(VLUP_HAVE_GUI)
#include "app/gui/gui_front_end.h"
constexpr bool kWindowBuilt = true;
#else
[[maybe_unused]] constexpr bool kWindowBuilt = false;
#endif

#ifndef VLUP_VERSION
#define VLUP_VERSION "unbekannt"
#endif

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  platform::PrepareConsole();
  // The arguments as the platform keeps them (UTF-8 on every system).
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(platform::ParamStr(i));
  const CommandLine command_line = ParseCommandLine(arguments);
  if (!command_line.error.empty()) {
    std::cerr << command_line.error << '\n' << kUsageHint << '\n';
    return kExitUsage;
  }
  if (command_line.help) {
    std::cout << HelpText();
    return kExitFinished;
  }
  if (command_line.version) {
    std::cout << "vlup " << VLUP_VERSION << '\n';
    return kExitFinished;
  }
  const std::string program_dir = platform::ProgramDir();
#if defined(VLUP_HAVE_WIN32)
  if (!UseConsole(command_line, kWindowBuilt)) return RunWindows(command_line.start, program_dir);
#elif defined(VLUP_HAVE_GUI)
  if (!UseConsole(command_line, kWindowBuilt)) {
    return RunGui(argc, argv, command_line.start, program_dir);
  }
#endif
  return RunConsole(command_line.start, program_dir,
                    {std::cin, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1});
}
