/*
 * Decides whether a supplier's price file needs a backup before it is rebuilt, and makes it. The
 * checks run from cheap to costly: does the file exist, is it still the program's own output, is
 * it empty while the backup has records. Only then is a differing older backup moved aside and the
 * file copied. Record counts come from the opened table or, if that reports damage, from the data
 * file's header alone.
 */
#include "prices/price_backup.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "files/file_operations.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "prices/own_writes.h"
#include "prices/price_folders.h"
#include "run/run_context.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/table_open.h"

namespace prices {

namespace {

std::string Join(const std::string& folder, const std::string& file) {
  return folder + platform::kSeparator + file;
}

}  // namespace

uint32_t RecordsInTable(RunContext& run, const std::string& folder, const std::string& file) {
  xbase::Table table(run.TableEnv);
  xbase::PointTable(table, folder, file);
  try {
    table.Open();
  } catch (const xbase::Error& e) {
    // A damaged index file must not stop the rebuild that replaces it: the count is then
    // read from the data file alone. A damaged data file ends the run here, untouched.
    if (e.kind() != xbase::ErrorKind::Corrupt) throw;
    const std::optional<uint32_t> count = RecordCountOfDataFile(Join(folder, file));
    // Rethrows the table's own error: the one caught inside RecordCountOfDataFile is already
    // finished with.
    if (!count) throw;
    return *count;
  }
  const uint32_t count = table.RecCount();
  table.Close();
  return count;
}

std::optional<uint32_t> RecordCountOfDataFile(const std::string& path) {
  const std::string resolved = platform::ResolvePath(path);
  platform::File file;
  uint64_t size = 0;
  if (!file.Open(resolved, platform::OpenMode::ReadOnly) || !file.Size(&size)) {
    return std::nullopt;
  }
  // The header with its field descriptors is at most 65535 bytes long.
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(size, 65536)));
  size_t got = 0;
  if (!file.ReadAt(0, head.data(), head.size(), &got)) return std::nullopt;
  try {
    // Gets both the bytes read and the full file size, as `head` may hold only the start of the
    // file.
    return xbase::ParseDbfHeader(head.data(), got, size, resolved).record_count;
  } catch (const xbase::Error&) {
    return std::nullopt;
  }
}

BackupOutcome BackUpSupplierFile(RunContext& run, const PriceFolders& folders,
                                 const std::string& file, const std::string& backup_file,
                                 std::string* kept_as) {
  // Cleared first, so that a name in it afterwards means this call moved a backup aside.
  if (kept_as) kept_as->clear();
  const std::string supplier_path = platform::ResolvePath(Join(folders.prices, file));
  if (!platform::FileExists(supplier_path)) return BackupOutcome::NoSupplierFile;

  const std::string backup_path = platform::ResolvePath(Join(folders.backups, backup_file));
  const bool has_backup = platform::FileExists(backup_path);
  // The backup then holds the state from before the program's rebuild; copying now would replace
  // it with the program's own output.
  if (has_backup && WrittenByUsUnchanged(folders.backups, file, supplier_path)) {
    return BackupOutcome::OwnCopyKept;
  }
  // The supplier file is counted even without a backup, so an unreadable table throws here, before
  // any backup is touched.
  if (RecordsInTable(run, folders.prices, file) == 0 && has_backup &&
      RecordsInTable(run, folders.backups, backup_file) > 0) {
    return BackupOutcome::EarlierBackupKept;
  }
  // Equal content needs no second copy under another name.
  if (has_backup && !platform::SameFileContent(supplier_path, backup_path)) {
    // The older backup stays, under the next free numbered name.
    const std::string stem = backup_path.substr(0, backup_path.size() - 4);
    std::string aside;
    // Looks for a free name because the rename below would replace an existing file. With
    // "ABzu_1.dbf" taken, "ABzu.dbf" becomes "ABzu_2.dbf".
    for (int n = 1;; ++n) {
      aside = stem + "_" + std::to_string(n) + ".dbf";
      if (!platform::FileExists(platform::ResolvePath(aside))) break;
    }
    int error = 0;
    if (!platform::RenameReplacing(backup_path, aside, &error)) return BackupOutcome::CopyFailed;
    if (kept_as) *kept_as = aside.substr(aside.rfind(platform::kSeparator) + 1);
  }

  files::CopyOneFile(run, folders.prices + platform::kSeparator,
                     folders.backups + platform::kSeparator, backup_file,
                     /*lOverWrite=*/true, /*lMeldung=*/false);
  // Success is judged by comparing the two files, not by anything the copy reports. After a
  // failure, a backup moved aside stays under its numbered name.
  return platform::SameFileContent(supplier_path, backup_path) ? BackupOutcome::Copied
                                                               : BackupOutcome::CopyFailed;
}

}  // namespace prices
