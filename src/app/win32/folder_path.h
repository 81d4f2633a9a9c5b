// A folder path as the folder tree and the drive box walk it: the drive (or network share) at
// its top, then one name per folder level. Paths are the program's UTF-8 text with '/' or '\'.
#pragma once

#include <string>
#include <vector>

namespace win32 {

struct FolderSteps {
  // "C:/" or "//server/share/"; empty for a path without a drive.
  std::string root;
  std::vector<std::string> names;
};

FolderSteps SplitFolderPath(const std::string& path);

// The drive of `path` as the drive box lists it ("C:/"), empty when it has none.
std::string DriveOf(const std::string& path);

// `names` appended to `root` with '/' between them ("C:/VELDRA/daten"; the root alone stays
// "C:/").
std::string JoinFolderPath(const std::string& root, const std::vector<std::string>& names);

}  // namespace win32
