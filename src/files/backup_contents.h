// What a backup folder holds for a restore: the table sets of its manifest, or, for a backup
// made before manifests existed, the table sets found in the folder.
//
// A table set is a data file (.dbf) with the memo (.smt), index (.nsx) and long-name (.lfn)
// files of the same stem that the backup holds; a restore puts it back as one unit. Files of
// no table (qvini.cod) and companions whose data file is not in the backup are listed apart
// and never restored: alone they would mix with a table of another state.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/backup_manifest.h"
#include "files/file_checksum.h"

namespace files {

struct BackupFile {
  std::string name;            // as the manifest (or the folder) spells it
  std::optional<FileSum> sum;  // from the manifest; none in a backup without one
};

struct BackupTable {
  std::string name;  // the data file's name, e.g. "artikel.dbf"
  // By xbase::FileKind: data, memo, index, long names.
  std::array<std::optional<BackupFile>, 4> files;
};

struct BackupContents {
  enum class Kind {
    None,             // no backup folder, or nothing in it
    Complete,         // a complete manifest: offered, every file checked against it
    WithoutManifest,  // a backup from before manifests: offered with a warning, unchecked
    NotOffered,       // an incomplete or damaged manifest
  };
  Kind kind = Kind::None;
  std::string folder;     // the backup folder, as spelled on disk
  ManifestRead manifest;  // as read (its header also when not complete)
  std::vector<BackupTable> tables;
  std::vector<std::string> not_restored;  // files of no table set
};

BackupContents ReadBackupContents(const std::string& backup_folder);

}  // namespace files
