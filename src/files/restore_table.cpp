#include "files/restore_table.h"

#include <optional>

#include "platform/file.h"
#include "platform/fs.h"
#include "platform/system_error.h"
#include "run/run_context.h"
#include "xbase/error.h"
#include "xbase/replacement.h"
#include "xbase/table_files.h"

namespace files {
namespace {

using xbase::FileKind;

std::string Join(const std::string& folder, const std::string& name) {
  return folder + platform::kSeparator + name;
}

std::string BackupPath(const std::string& backup_folder, const BackupFile& file) {
  return platform::ResolvePath(Join(backup_folder, file.name));
}

const std::optional<BackupFile>& BackupOf(const BackupTable& table, FileKind kind) {
  return table.files[static_cast<size_t>(kind)];
}

// The backup files that are missing or do not match the manifest.
std::vector<std::string> CheckBackup(const std::string& backup_folder, const BackupTable& table) {
  std::vector<std::string> damaged;
  for (FileKind kind : xbase::kAllFileKinds) {
    const std::optional<BackupFile>& file = BackupOf(table, kind);
    if (!file) continue;
    const std::string path = BackupPath(backup_folder, *file);
    if (!platform::FileExists(path)) {
      damaged.push_back(file->name + " fehlt in der Sicherung");
      continue;
    }
    if (!file->sum) continue;  // a backup without manifest: nothing to check against
    std::string why;
    const std::optional<FileSum> sum = ChecksumOfFile(path, &why);
    if (!sum) {
      damaged.push_back(why);
    } else if (*sum != *file->sum) {
      damaged.push_back(file->name + " stimmt nicht mit dem Verzeichnis der Sicherung überein");
    }
  }
  return damaged;
}

// Whether the present file at `path` equals the backup file.
bool SameAsBackup(const std::string& path, const std::string& backup_folder,
                  const BackupFile& file) {
  if (!file.sum) return platform::SameFileContent(path, BackupPath(backup_folder, file));
  std::string why;
  const std::optional<FileSum> sum = ChecksumOfFile(path, &why);
  return sum && *sum == *file.sum;
}

std::vector<std::string> Differing(const xbase::TableFiles& present,
                                   const std::string& backup_folder, const BackupTable& table) {
  std::vector<std::string> differing;
  for (FileKind kind : xbase::kAllFileKinds) {
    const std::optional<BackupFile>& file = BackupOf(table, kind);
    const bool exists = platform::RegularFileExists(present.Path(kind));
    if (!file) {
      if (exists) differing.push_back(present.FileName(kind));
    } else if (!exists || !SameAsBackup(present.Path(kind), backup_folder, *file)) {
      differing.push_back(file->name);
    }
  }
  return differing;
}

TableRestore Outcome(TableRestore::Result result, std::string reason = {}) {
  return {result, std::move(reason)};
}

std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

// Copies the present files of the table into the old-copy folder, each checked against its
// original; a file the table does not have removes an old copy of that name, so that the
// old-copy folder holds exactly the set that is replaced. False with the reason on failure.
bool CopyToOld(RunContext& run, const xbase::TableFiles& present, const std::string& old_folder,
               std::string* failure) {
  int error = 0;
  if (!platform::ForceDirectories(old_folder, &error)) {
    *failure = "der Ordner " + old_folder + " kann nicht angelegt werden (" +
               platform::SystemErrorText(error) + ")";
    return false;
  }
  const xbase::TableFiles old =
      xbase::TableFiles::Locate(old_folder, present.FileName(FileKind::Data));
  for (FileKind kind : xbase::kAllFileKinds) {
    if (!platform::RegularFileExists(present.Path(kind))) {
      if (!platform::RemoveFileIfExists(old.Path(kind), &error)) {
        *failure = "die alte Kopie " + old.Path(kind) + " kann nicht entfernt werden (" +
                   platform::SystemErrorText(error) + ")";
        return false;
      }
      continue;
    }
    run.ProcessMessages();
    const std::string target = old.Path(kind);
    int copy_error = 0;
    if (!platform::CopyFile(present.Path(kind), target, /*fail_if_exists=*/false, {},
                            &copy_error) ||
        !platform::SameFileContent(present.Path(kind), target)) {
      *failure = present.FileName(kind) + " kann nicht nach " + old_folder + " kopiert werden" +
                 (copy_error != 0 ? " (" + platform::SystemErrorText(copy_error) + ")" : "");
      return false;
    }
  }
  if (!platform::SyncFolder(old_folder, &error)) {
    *failure = "der Ordner " + old_folder + " kann nicht gesichert werden (" +
               platform::SystemErrorText(error) + ")";
    return false;
  }
  return true;
}

}  // namespace

TableComparison CompareTable(const std::string& data_folder, const std::string& backup_folder,
                             const BackupTable& table) {
  TableComparison comparison;
  comparison.damaged = CheckBackup(backup_folder, table);
  comparison.differing =
      Differing(xbase::TableFiles::Locate(data_folder, table.name), backup_folder, table);
  return comparison;
}

TableRestore RestoreTable(RunContext& run, const std::string& data_folder,
                          const std::string& backup_folder, const std::string& old_folder,
                          const BackupTable& table) {
  using Result = TableRestore::Result;
  try {
    // A swap that a crash interrupted (of an earlier restore, or of an update) is finished or
    // discarded first: the comparison must see the table as it is.
    xbase::Replacement::Recover(xbase::TableFiles::Locate(data_folder, table.name));
  } catch (const xbase::Error& e) {
    return Outcome(e.kind() == xbase::ErrorKind::InUse ? Result::InUse : Result::Failed, e.what());
  }
  const xbase::TableFiles present = xbase::TableFiles::Locate(data_folder, table.name);
  const std::vector<std::string> damaged = CheckBackup(backup_folder, table);
  if (!damaged.empty()) return Outcome(Result::Damaged, Listed(damaged));
  if (Differing(present, backup_folder, table).empty()) return Outcome(Result::Equal);

  // A table whose files cannot be replaced safely (a link to another table's file) is refused
  // by the replacement itself.
  std::optional<xbase::Replacement> held;
  try {
    held.emplace(present);
    held->LockOldTable();
  } catch (const xbase::Error& e) {
    return Outcome(e.kind() == xbase::ErrorKind::InUse ? Result::InUse : Result::Failed, e.what());
  }
  xbase::Replacement& replacement = *held;
  // From here on nobody else opens the table until the swap is done or given up.
  std::string failure;
  if (!CopyToOld(run, present, old_folder, &failure)) return Outcome(Result::Failed, failure);
  try {
    for (FileKind kind : xbase::kAllFileKinds) {
      const std::optional<BackupFile>& file = BackupOf(table, kind);
      if (!file) {
        // The table has a file the backup set lacks (a memo file that an update added): it
        // goes with the swap, or the backup's data file would meet it.
        if (platform::RegularFileExists(present.Path(kind))) {
          replacement.SetAction(kind, xbase::Replacement::Action::Remove);
        }
        continue;
      }
      run.ProcessMessages();
      platform::File out = replacement.CreateNewFile(kind);
      const std::optional<FileSum> written =
          CopyIntoFile(BackupPath(backup_folder, *file), out, replacement.NewPath(kind), &failure);
      out.Close();
      if (!written) {
        replacement.Discard();
        return Outcome(Result::Failed, failure);
      }
      // The file may have changed since it was checked: what was written is what counts.
      if (file->sum && *written != *file->sum) {
        replacement.Discard();
        return Outcome(Result::Damaged,
                       file->name + " stimmt nicht mit dem Verzeichnis der Sicherung überein");
      }
    }
    xbase::ReportReplacementStep(xbase::ReplacementStep::NewFilesWritten);
    replacement.Commit();
  } catch (const xbase::Error& e) {
    if (!replacement.journal_written()) {
      replacement.Discard();
      return Outcome(Result::Failed, e.what());
    }
    // The swap is decided; the next open of the table completes it.
    return Outcome(Result::Failed, std::string(e.what()) +
                                       " Die Rücksicherung der Tabelle wird beim nächsten Öffnen "
                                       "abgeschlossen.");
  }
  return Outcome(Result::Restored);
}

}  // namespace files
