// Folders of one run that must not overlap. The backup copies of a run go into generation
// folders inside the backup folder, and every data folder is updated file by file in its own
// top level; so a backup folder that is a data folder, or that holds one, would have the run
// back up into (or restore from) the tables it works on, and two clients in one folder, or
// under one code, would overwrite each other's tables or backups. Each such case is refused
// before anything changes. A backup folder inside a data folder is the usual place (daten/sich)
// and allowed.
#pragma once

#include <string>
#include <vector>

namespace update {

// `path` made comparable: absolute, '/' between components, no "." or ".." and no empty
// components, letters folded (file names match without regard to case).
std::string ComparablePath(const std::string& path);

// Whether `inner` is `outer` or lies inside it (both comparable).
bool SameOrInside(const std::string& inner, const std::string& outer);

// A folder of the run with its role, as the user sees it in a message: "Datenordner",
// "Filiale", "Mandant M02".
struct RunFolder {
  std::string role;
  std::string path;
};

// Why the backup folder `backup` cannot be used with these folders, as the rest of a sentence
// about it ("er enthält den Ordner …", German); empty when it can.
std::string BackupFolderConflict(const std::string& backup, const std::vector<RunFolder>& folders);

// The data folder that a run updates for `folder`: the folder itself when it holds the
// settings table, else its subfolder "daten".
std::string EffectiveDataFolder(const std::string& folder);

}  // namespace update
