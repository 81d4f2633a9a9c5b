// Backup copies, old copies before a rebuild, and deletion of old copies.
//
// Missing source files are normal here (a table need not have all four of its files) and are
// skipped without a word. A message appears only when something unexpected interrupts an
// operation; the run then goes on with the next file.
#include <cerrno>
#include <exception>

#include "platform/file.h"
#include "platform/fs.h"
#include "platform/system_error.h"
#include "run/fortschritt.h"

namespace {

constexpr const char* kCaption = "Update - Fehler";

std::string Join(const std::string& folder, const std::string& file) {
  return folder + platform::kSeparator + file;
}

// The record bar follows a large copy within [from, to] of its range, and the window stays
// alive during it.
platform::FileProgress BarFollows(TFortschritt& run, int from, int to) {
  return
      [&run, from, to](uint64_t done, uint64_t total) { run.StepProgress(done, total, from, to); };
}

}  // namespace

// A backup copy counts only when it is complete and equal to its source; every copy that is not
// is listed in backup_failures, so that the driver can stop before a table changes. After an
// interrupted run the copies that run made are kept: they hold the tables before its update.
void TFortschritt::DateiSichern(const std::string& cDatei, const std::string& cTabPath) {
  try {
    const std::string source = Join(cTabPath, cDatei);
    if (platform::FileExists(source)) {
      ProcessMessages();
      const std::string target = Join(cSichPath, cDatei);
      if (KeptFromInterruptedRun(target)) return;
      SetSchritt("Sicherung: " + cDatei);
      // Copied, then read again to compare: each half of the bar.
      errno = 0;
      if (!platform::CopyFile(source, target, /*fail_if_exists=*/false,
                              BarFollows(*this, 0, kStepBar / 2))) {
        const int error = errno;
        backup_failures.push_back({cDatei, error != 0 ? platform::SystemErrorText(error)
                                                      : "die Kopie wurde nicht angelegt"});
      } else if (!platform::SameFileContent(source, target,
                                            BarFollows(*this, kStepBar / 2, kStepBar))) {
        backup_failures.push_back({cDatei, "die Kopie stimmt nicht mit dem Original überein"});
      }
    }
  } catch (const std::exception& e) {
    backup_failures.push_back({cDatei, Protokoll::Reason(e)});
    Meldung(kCaption, "DATEI KONNTE NICHT GESICHERT WERDEN, DIE DATEI IST NICHT VORHANDEN");
  }
}

void TFortschritt::DateiAltLoeschen(const std::string& cDatei) {
  try {
    ProcessMessages();
    // An old copy that an interrupted run made may be the only copy of a table it replaced.
    if (platform::FileExists(cDatei) && !KeptFromInterruptedRun(cDatei)) {
      platform::DeleteFile(cDatei);
    }
  } catch (const std::exception&) {
    Meldung(kCaption, "FEHLER BEIM LÖSCHEN DER ALT-DATEI");
  }
}

// The rebuild reads its records from the old copy, so only a copy made now counts: a file of
// the same name left in the old-copy folder by an earlier run must not pass for it. The
// platform copy replaces the target in one step, so a failed copy leaves either nothing or
// that earlier file, and the copy's own result decides.
void TFortschritt::DateiNachAlt(const std::string& cDatei, const std::string& cTabPath,
                                const std::string& cAltPath) {
  try {
    const std::string source = Join(cTabPath, cDatei);
    if (platform::FileExists(source)) {
      ProcessMessages();
      const std::string target = Join(cAltPath, cDatei);
      // The interrupted run's old copy holds the table as it was before that run.
      if (KeptFromInterruptedRun(target)) return;
      SetSchritt("Kopie nach alt: " + cDatei);
      const bool copied = platform::CopyFile(source, target, /*fail_if_exists=*/false,
                                             BarFollows(*this, 0, kStepBar));
      if (!copied || !platform::FileExists(target)) Updateform.lOld = false;
    }
  } catch (const std::exception&) {
    Updateform.lOld = false;
    Meldung(kCaption, "FEHLER BEIM KOPIEREN DER SICHERUNG");
  }
}
