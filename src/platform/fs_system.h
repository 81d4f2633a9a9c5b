// What fs.cpp asks of the system it runs on: how paths are spelled and what an entry is.
// Implemented in fs_posix.cpp and fs_windows.cpp; nothing outside platform/ uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::native {

// Whether `c` separates the parts of a path ('/'; on Windows also '\').
bool IsSeparator(char c);

// The length of the part of `path` that names a root and cannot be created: "/" on POSIX;
// on Windows also "C:", "C:/", "//server/share/".
size_t RootLength(const std::string& path);

// The path that the system's calls take for `path`: on POSIX the spelling on disk
// (ResolvePath); on Windows the path as given, whose file system matches letter case itself.
std::string PathForSystem(const std::string& path);

// What the system tells about an entry, following links.
struct EntryInfo {
  bool is_folder = false;
  bool read_only = false;  // Windows' read-only flag; on POSIX no write permission for the owner
  uint64_t size = 0;
};
std::optional<EntryInfo> Entry(const std::string& path);

// Whether both paths name the same file (one file under two spellings or two names).
bool SameFile(const std::string& a, const std::string& b);

// Gives the file `copy` the permissions of `original` (POSIX; Windows keeps no such thing).
bool CopyPermissions(const std::string& original, const std::string& copy);

// A number that tells this process's temporary names from another's.
unsigned long ProcessNumber();

}  // namespace platform::native
