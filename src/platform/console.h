// The terminal the program writes to and reads the start question from.
#pragma once

namespace platform {

// Makes the terminal show the program's UTF-8 text as it is and understand the control
// sequences of the status line. Nothing to do on POSIX; Windows' console is switched to UTF-8
// (output and input) and to terminal sequences.
void PrepareConsole();

// Whether windows can be shown: on POSIX when a display is named (DISPLAY or WAYLAND_DISPLAY);
// Windows always has its desktop.
bool DisplayAvailable();

}  // namespace platform
