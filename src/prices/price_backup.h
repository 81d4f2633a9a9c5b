// The backup copy of one supplier data file, made before the file is rebuilt and then used to
// refill it.
//
// The rebuilt file is refilled from the backup only, so the backup must hold what the file holds
// now, and a copy that did not verifiably arrive stops the rebuild of that file. A backup is
// never overwritten:
//  - a supplier file that is exactly what an earlier price run wrote (own_writes.h) is not
//    copied: the backup it was refilled from holds all its records and more (the fields the
//    central table lacks, records marked deleted), and refills it again;
//  - a supplier file without any record beside a backup with records is what an interrupted
//    earlier reorganisation leaves behind (the file was recreated empty, its records were still
//    in the backup); the backup is kept and refills the file;
//  - any other supplier file (a delivery, or a file the shop program changed since) becomes the
//    backup; an older backup of a different content is first renamed to the next free
//    "<name>_<n>.dbf" beside it, so it stays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class RunContext;

namespace prices {

struct PriceFolders;

enum class BackupOutcome {
  NoSupplierFile,     // nothing to back up; an existing older backup refills the new file
  Copied,             // the backup now equals the supplier file
  EarlierBackupKept,  // the supplier file is empty and the backup holds its records
  OwnCopyKept,        // the supplier file is as an earlier run wrote it; the backup refills it
  CopyFailed,         // the supplier file must not be rebuilt
};

// `file`: the supplier data file in the price folder; `backup_file`: its name in the backup
// folder (the same file name, possibly spelled in another letter case). `kept_as` receives the
// name an older backup was renamed to (empty when none was).
BackupOutcome BackUpSupplierFile(RunContext& run, const PriceFolders& folders,
                                 const std::string& file, const std::string& backup_file,
                                 std::string* kept_as = nullptr);

// Number of records (deleted ones included) of folder/file, read through the table engine.
// Opening the table first finishes or drops a replacement that a crash interrupted. When only
// the index file is damaged, the count comes from the data file's header.
uint32_t RecordsInTable(RunContext& run, const std::string& folder, const std::string& file);

// The record count in the header of a DBF data file (see xbase/dbf_header.h); none when the
// file cannot be read or its header is damaged.
std::optional<uint32_t> RecordCountOfDataFile(const std::string& path);

}  // namespace prices
