// Backup copies, old copies before a rebuild, and deletion of old copies.
//
// Missing source files are normal here (a table need not have all four of its files) and are
// skipped without a word. A message appears only when something unexpected interrupts an
// operation; the run then goes on with the next file.
#include <exception>
#include <optional>

#include "files/file_checksum.h"
#include "files/file_operations.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/system_error.h"
#include "run/run_context.h"

namespace {

constexpr const char* kCaption = "Update - Fehler";

std::string Join(const std::string& folder, const std::string& file) {
  return folder + platform::kSeparator + file;
}

// The record bar follows a large copy within [from, to] of its range, and the window stays
// alive during it.
platform::FileProgress BarFollows(RunContext& run, int from, int to) {
  return
      [&run, from, to](uint64_t done, uint64_t total) { run.StepProgress(done, total, from, to); };
}

std::string NameOf(const std::string& path) {
  return path.substr(path.rfind(platform::kSeparator) + 1);
}

// Moves the old copy `path` into the subfolder `run_id` of the old-copy folder (or "-2", "-3"
// when a file of that name is there already); false when it cannot be moved.
bool MoveAside(const std::string& path, const std::string& old_folder, const std::string& run_id) {
  const std::string name = NameOf(path);
  for (int n = 1; n < 100; ++n) {
    const std::string folder = Join(old_folder, n == 1 ? run_id : run_id + "-" + std::to_string(n));
    const std::string target = Join(folder, name);
    if (platform::FileExists(target)) continue;
    int error = 0;
    return platform::ForceDirectories(folder, &error) &&
           platform::RenameReplacing(path, target, &error) &&
           platform::SyncFolder(folder, &error) && platform::SyncFolder(old_folder, &error);
  }
  return false;
}

// A file that did not change since the previous complete backup gets a second name for that
// backup's copy instead of a copy of its own. Both were compared byte for byte, and neither is
// ever written again, so the backup holds the same bytes either way. Answers the size and
// checksum of the bytes compared when the link was made.
std::optional<files::FileSum> LinkedFromPreviousBackup(const std::string& previous_folder,
                                                       const std::string& source,
                                                       const std::string& target,
                                                       const platform::FileProgress& progress) {
  if (previous_folder.empty()) return std::nullopt;
  const std::string previous = platform::ResolvePath(Join(previous_folder, NameOf(source)));
  if (!platform::FileExists(previous)) return std::nullopt;
  const std::optional<files::FileSum> sum = files::SumIfSameContent(source, previous, progress);
  if (!sum) return std::nullopt;
  int error = 0;
  platform::RemoveFileIfExists(target, &error);
  if (!platform::LinkFile(previous, target)) return std::nullopt;
  return sum;
}

}  // namespace

// A backup copy counts only when it is complete and equal to its source; every copy that is not
// is listed in the run's backup_failures, so that the driver can stop before a table changes. Each
// run writes into its own backup generation, so no copy replaces another run's.
namespace files {

void BackUpFile(RunContext& run, const std::string& cDatei, const std::string& cTabPath) {
  try {
    const std::string source = platform::ResolvePath(Join(cTabPath, cDatei));
    if (platform::FileExists(source)) {
      run.ProcessMessages();
      const std::string target = Join(run.cSichPath, cDatei);
      run.SetStep("Sicherung: " + cDatei);
      run.linked_backups.erase(cDatei);
      if (const std::optional<files::FileSum> sum = LinkedFromPreviousBackup(
              run.previous_backup, source, target, BarFollows(run, 0, RunContext::kStepBar))) {
        run.linked_backups[cDatei] = {sum->size, sum->crc};
        return;
      }
      // Copied, then read again to compare: each half of the bar.
      int error = 0;
      if (!platform::CopyFile(source, target, /*fail_if_exists=*/false,
                              BarFollows(run, 0, RunContext::kStepBar / 2), &error)) {
        run.backup_failures.push_back({cDatei, error != 0 ? platform::SystemErrorText(error)
                                                          : "die Kopie wurde nicht angelegt"});
      } else if (!platform::SameFileContent(
                     source, target,
                     BarFollows(run, RunContext::kStepBar / 2, RunContext::kStepBar))) {
        run.backup_failures.push_back({cDatei, "die Kopie stimmt nicht mit dem Original überein"});
      }
    }
  } catch (const std::exception& e) {
    run.backup_failures.push_back({cDatei, Protocol::Reason(e)});
    run.Meldung(kCaption, "DATEI KONNTE NICHT GESICHERT WERDEN, DIE DATEI IST NICHT VORHANDEN");
  }
}

void DeleteOldCopy(RunContext& run, const std::string& cDatei) {
  try {
    run.ProcessMessages();
    // An old copy that an interrupted run made may be the only copy of a table it replaced.
    if (platform::FileExists(cDatei) && !run.OldCopyOfReplacedTable(cDatei)) {
      platform::DeleteFile(cDatei);
    }
  } catch (const std::exception&) {
    run.Meldung(kCaption, "FEHLER BEIM LÖSCHEN DER ALT-DATEI");
  }
}

// The rebuild reads its records from the old copy, so only a copy made now counts: a file of
// the same name left in the old-copy folder by an earlier run must not pass for it. The
// platform copy replaces the target in one step, so a failed copy leaves either nothing or
// that earlier file, and the copy's own result decides.
bool CopyToOldFolder(RunContext& run, const std::string& cDatei, const std::string& cTabPath,
                     const std::string& cAltPath) {
  try {
    const std::string source = Join(cTabPath, cDatei);
    if (platform::FileExists(source)) {
      run.ProcessMessages();
      const std::string target = Join(cAltPath, cDatei);
      // The interrupted run's old copy of a table it may have replaced is that table's only
      // original: it moves aside, and the records come from the table as it is now.
      if (platform::FileExists(target) && run.OldCopyOfReplacedTable(target) &&
          !MoveAside(target, cAltPath, run.journal.id())) {
        return false;
      }
      run.SetStep("Kopie nach alt: " + cDatei);
      const bool copied = platform::CopyFile(source, target, /*fail_if_exists=*/false,
                                             BarFollows(run, 0, RunContext::kStepBar));
      if (!copied || !platform::FileExists(target)) return false;
    }
  } catch (const std::exception&) {
    run.Meldung(kCaption, "FEHLER BEIM KOPIEREN DER SICHERUNG");
    return false;
  }
  return true;
}

}  // namespace files
