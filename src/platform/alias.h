// The database alias `veldra`: where the installation lies when the updater is not started
// from the installation's update folder.
//
// The alias lives in a small text file: $VLUP_ALIAS_FILE, else /etc/veldra/alias.cfg.
//
//   [veldra]
//   PATH=/srv/VELDRA
//
// The alias's parameter lines follow its "[name]" line up to the next "[...]" line or the end
// of the file. Blank lines and comment lines (starting with ';' or '#') are not parameter
// lines. The first parameter line carries the installation folder from its sixth character
// on (after "PATH="); at most 255 characters of it are taken.
#pragma once

#include <string>

namespace platform {

// The alias file in use: $VLUP_ALIAS_FILE when set and not empty, else the system's file.
std::string AliasFile();

struct AliasFolder {
  bool found = false;
  std::string folder;   // the first parameter line from its sixth character on (when found)
  std::string problem;  // German reason when not found, naming the file
};

// Reads the alias `name` from the file `alias_file`. Never throws for a missing or unreadable
// file or an undefined alias: the answer says why.
AliasFolder ReadAliasFolder(const std::string& alias_file, const std::string& name);

}  // namespace platform
