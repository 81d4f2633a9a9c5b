// What the Windows versions of the platform files share: the conversion between the UTF-8
// paths of the program and the UTF-16 text of the system calls, and the system's error codes
// in the error numbers (errno values) that the rest of the program words as messages.
// Included only by the *_windows.cpp files and the windows on Windows (app/win32).
#pragma once

#include <windows.h>

#include <string>

// <windows.h> names its ANSI/Unicode pairs by macros; these two are functions of ours
// (platform/fs.h).
#undef CopyFile
#undef DeleteFile

namespace platform::windows {

// UTF-8 -> UTF-16 for a system call. A path gets backslashes for both separators, so that
// "C:/VELDRA/daten" and "C:\VELDRA\daten" name the same folder in every call.
std::wstring Wide(const std::string& text);
std::wstring WidePath(const std::string& path);
// UTF-16 from the system -> UTF-8; a path comes back with '/' as its separator.
std::string Narrow(const std::wstring& text);
std::string NarrowPath(const std::wstring& path);

// The errno value that stands for a Windows error code (GetLastError()).
int ErrnoFromWindows(DWORD code);
// ErrnoFromWindows(GetLastError()).
int LastErrno();

// True for the codes with which Windows refuses a file that another program has open.
bool IsInUseError(DWORD code);

}  // namespace platform::windows
