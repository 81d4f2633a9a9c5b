/*
 * Fills a TFortschritt for a run and turns the choices in a TUpdateform into a protocol line and a
 * backup path, keeping no state of its own.
 */
#include "update/run_setup.h"

#include "platform/fs.h"
#include "update/fortschritt.h"
#include "update/table_list.h"

namespace update {

void PrepareRun(TFortschritt& run) {
  run.TableEnv.Deleted = true;
  // Empty slots are copied too, so an index into aDatei names the same table as in kTableList.
  for (int i = 0; i < kTableListSize; ++i) run.aDatei[i] = std::string(kTableList[i]);
}

std::string DescribeOptions(const TUpdateform& form) {
  auto yes_no = [](bool on) { return on ? std::string("ja") : std::string("nein"); };
  return "Datenpfad " + platform::ResolvePath(form.edPath) + "; Sicherung " +
         (form.cbSich ? "nach " + platform::ResolvePath(form.edSichPath) : std::string("aus")) +
         "; Reorganisation " + yes_no(form.cbAll) + "; Sortierbegriffe neu " +
         yes_no(form.cbReorg) + "; Glaspreislisten " + yes_no(form.lPreise) + "; Prüflauf " +
         yes_no(form.check_only);
}

bool IsDataFolder(const std::string& folder) {
  return platform::FileExists(folder + platform::kSeparator + "vardat.dbf");
}

std::string BackupRoot(const TUpdateform& form) {
  return platform::ResolvePath(TFortschritt::NormPfad(form.edSichPath));
}

}  // namespace update
