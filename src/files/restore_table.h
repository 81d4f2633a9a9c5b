// One table of a restore: how its files now compare with the backup, and putting its backup
// set back as one unit.
//
// The set is put back through the engine's whole-file replacement (xbase/replacement.h):
// every backup file is copied under the table's temporary name ("artikel.dbf.new", ...), each
// checked against the manifest as it is written; a file the backup does not hold but the
// table has now is marked for removal; then one journal swaps them all. A crash at any moment
// leaves the table as it was or as the backup has it, never a mix: the next open (and the
// next restore) finishes or discards the swap. Before the swap the table's present files are
// copied to the old-copy folder, so that a restore can be undone by hand.
#pragma once

#include <string>
#include <vector>

#include "files/backup_contents.h"

class RunContext;

namespace files {

struct TableComparison {
  // Files that differ between the data folder and the backup (in one of them only, or with
  // other content), as the backup names them (the data folder's name for a file it lacks).
  std::vector<std::string> differing;
  // Backup files that are missing or do not match the manifest, each with its reason.
  std::vector<std::string> damaged;
};

// Compares the table `table` of the backup in `backup_folder` with the table of the same name
// in `data_folder`. Reads every file of both; changes nothing.
TableComparison CompareTable(const std::string& data_folder, const std::string& backup_folder,
                             const BackupTable& table);

struct TableRestore {
  enum class Result {
    Restored,  // the backup set is the table now; its former files are in the old-copy folder
    Equal,     // the table already equals the backup: nothing was done
    InUse,     // another program holds the table: nothing was done
    Damaged,   // a backup file is missing or does not match the manifest: nothing was done
    Failed,    // a copy, a write or the swap failed: the table stays as it was
  };
  Result result = Result::Failed;
  std::string reason;  // German, for every result but Restored and Equal
};

// Puts the backup set `table` back into `data_folder`, its present files first copied to
// `old_folder`. Lets the platform handle pending messages once per file copied (run's
// ProcessMessages), so a long restore keeps the window alive.
TableRestore RestoreTable(RunContext& run, const std::string& data_folder,
                          const std::string& backup_folder, const std::string& old_folder,
                          const BackupTable& table);

}  // namespace files
