// The database alias `veldra`: where the installation lies when the updater is not started
// from the installation's update folder.
//
// The alias lives in a small text file: $VLUP_ALIAS_FILE, else the system's file,
// /etc/veldra/alias.cfg on POSIX and %ProgramData%\veldra\alias.cfg on Windows.
//
//   [veldra]
//   PATH=/srv/VELDRA
//
// The alias's parameter lines follow its "[name]" line up to the next "[...]" line or the end
// of the file. Blank lines and comment lines (starting with ';' or '#') are not parameter
// lines. The first parameter line carries the installation folder from its sixth character
// on (after "PATH="); at most 255 characters of it are taken.
//
// The same file may carry a drive map for client folders that the client table names the
// Windows way ("C:\VELDRA\M9"): one line per drive letter in a section "[laufwerke]",
//
//   [laufwerke]
//   C=/srv/veldra-c
//
// so that "C:\VELDRA\M9" stands for /srv/veldra-c/VELDRA/M9. "C:=/srv/veldra-c" is read the
// same way. Without the section (or without the file) no drive is mapped. On Windows a drive
// that the section does not map is used as it is.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

// The alias file in use: $VLUP_ALIAS_FILE when set and not empty, else the system's file.
std::string AliasFile();
// The system's alias file (see above).
std::string SystemAliasFile();
// True where the system itself knows drive letters and network shares (Windows).
bool SystemHasDrives();

struct AliasFolder {
  bool found = false;
  std::string folder;   // the first parameter line from its sixth character on (when found)
  std::string problem;  // German reason when not found, naming the file
};

// Reads the alias `name` from the file `alias_file`. Never throws for a missing or unreadable
// file or an undefined alias: the answer says why.
AliasFolder ReadAliasFolder(const std::string& alias_file, const std::string& name);

// Drive letter (upper case) -> folder, without a trailing separator.
using DriveMap = std::map<char, std::string>;

// The "[laufwerke]" section of `alias_file`; empty when the file or the section is missing.
DriveMap ReadDriveMap(const std::string& alias_file);

// Whether `path` is written the Windows way with a drive ("C:" at its start) or as a network
// share ("\\server\share").
bool HasWindowsDrive(const std::string& path);

// `path` as a path of this system: a drive letter is replaced by its folder from `drives`,
// and every backslash becomes a separator. nullopt when the path names a drive that `drives`
// does not map, or a network share, unless the system has drives itself: then they are kept.
std::optional<std::string> MapWindowsPath(const std::string& path, const DriveMap& drives);

}  // namespace platform
