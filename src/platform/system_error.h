// The operating system's error numbers in the words the program speaks. The C library's own
// texts are English (and depend on the locale); a shop reads German, so every message that
// carries a system error takes its text from here.
#pragma once

#include <string>

namespace platform {

// German text for an errno value, for example "kein Speicherplatz mehr auf dem Datenträger"
// for ENOSPC; numbers without an entry give "Systemfehler <number>".
std::string SystemErrorText(int errno_value);

}  // namespace platform
