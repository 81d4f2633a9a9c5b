// The operating system's error numbers in the words the program speaks. The C library's own
// texts are English (and depend on the locale); a shop reads German, so every message that
// carries a system error takes its text from here.
#pragma once

#include <cerrno>
#include <string>

// Windows' C library has no number for a used-up disk quota, which Windows reports
// (ERROR_DISK_QUOTA_EXCEEDED); it gets the number of Windows' own sockets constant WSAEDQUOT,
// so that it is worded as on POSIX.
#ifndef EDQUOT
#define EDQUOT 10069
#endif

namespace platform {

// German text for an errno value, for example "kein Speicherplatz mehr auf dem Datenträger"
// for ENOSPC; numbers without an entry give "Systemfehler <number>".
std::string SystemErrorText(int errno_value);

}  // namespace platform
