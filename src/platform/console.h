// The terminal the program writes to and reads the start question from.
#pragma once

namespace platform {

// Makes the terminal show the program's UTF-8 text as it is and understand the control
// sequences of the status line. Nothing to do on POSIX; Windows' console is switched to UTF-8
// (output and input) and to terminal sequences.
void PrepareConsole();

}  // namespace platform
