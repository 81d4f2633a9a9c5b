// Whole-file operations of the deployment: copying a release file into the installation, and
// copying one file between two folders.
//
// Folder arguments of CopyFiles and CheckAndCopyFile end with a separator; the file name is
// appended without one. Names are matched without regard to case by the platform layer.
#include <exception>

#include "files/file_operations.h"
#include "platform/fs.h"
#include "run/run_context.h"

namespace files {

// Deployment is silent: a release without the file leaves the installed copy alone, and a
// target that cannot be written (missing folder, in use) is skipped. The installed copy is
// never left read-only, so the next release can replace it again.
void DeployFile(RunContext& run, const std::string& cZPfad, const std::string& cZDatei) {
  const std::string source = run.cUpdatePath + cZDatei;
  if (!platform::FileExists(source)) return;
  run.ProcessMessages();  // a release has hundreds of files; the window stays responsive
  const std::string target = cZPfad + cZDatei;
  platform::SetAttributesNormal(target);
  platform::CopyFile(source, target, /*fail_if_exists=*/false);
  platform::SetAttributesNormal(target);
}

void CopyOneFile(RunContext& run, const std::string& cQPfad, const std::string& cZPfad,
                 const std::string& cDatei, bool lOverWrite, bool lMeldung) {
  static constexpr const char* kCaption = "Kopierfehler";
  static constexpr const char* kCopyFailed = "Datei konnte nicht kopiert werden!";
  bool source_missing = false;
  bool copy_failed = false;
  try {
    const std::string source = cQPfad + cDatei;
    if (platform::FileExists(source)) {
      copy_failed = !platform::CopyFile(source, cZPfad + cDatei, /*fail_if_exists=*/!lOverWrite);
    } else {
      source_missing = true;
    }
  } catch (const std::exception&) {
    copy_failed = true;
  }
  if (!lMeldung) return;
  if (source_missing) {
    run.Meldung(kCaption, "Diese Datei existiert nicht im angegebenen Pfad");
  } else if (copy_failed) {
    run.Meldung(kCaption, kCopyFailed);
  }
}

}  // namespace files
