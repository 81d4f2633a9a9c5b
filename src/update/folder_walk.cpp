#include "update/folder_walk.h"

#include <optional>

#include "platform/alias.h"
#include "platform/fs.h"
#include "run/fortschritt.h"
#include "structure/text.h"
#include "update/run_setup.h"

namespace update {
namespace {

constexpr char kSep = platform::kSeparator;

}  // namespace

void WalkDataFolders(TFortschritt& run, FolderWork& work) {
  TUpdateform& form = run.Updateform;
  PrepareRun(run);
  // Every path the walk shows or records is spelled as on disk where it exists.
  run.cPath = platform::ResolvePath(form.edPath);
  run.cSichPath = platform::ResolvePath(form.edSichPath);
  run.cMandPath =
      IsDataFolder(run.cPath) ? run.cPath : platform::ResolvePath(run.cPath + kSep + "daten");

  ClientRules rules;
  rules.drives = platform::ReadDriveMap(platform::AliasFile());
  rules.backup = form.cbSich;
  bool clients_open = false;
  for (;;) {
    if (!IsDataFolder(run.cPath)) {
      work.RootWithoutData(run);
      run.cPath = platform::ResolvePath(run.cPath + kSep + "daten");
    }
    run.cOldPath = platform::ResolvePath(run.cPath + kSep + "alt");
    if (!work.DataFolder(run)) return;

    if (!clients_open) clients_open = work.OpenClientTable(run);
    if (!clients_open) return;
    const std::optional<ClientFolder> client =
        NextClientFolder(run.MandTable, rules,
                         [&](const ClientFolder& refused) { work.RefusedClient(run, refused); });
    if (!client) return;
    // A client without a code is updated only without backups; its backup folder is then
    // the main one, which is created but never written.
    const std::string backup = TFortschritt::NormPfad(form.edSichPath);
    run.cSichPath =
        platform::ResolvePath(client->code.empty() ? backup : backup + kSep + client->code);
    run.cPath = platform::ResolvePath(TFortschritt::NormPfad(client->path));
  }
}

void WalkTableList(TFortschritt& run, const std::function<void(const std::string&)>& table,
                   bool name_in_window) {
  run.GesPBar.SetMin(0);
  run.GesPBar.SetMax(TFortschritt::kTableSlots);
  run.GesPBar.SetStep(1);
  run.GesPBar.SetPosition(0);
  for (const std::string& name : run.aDatei) {
    run.GesPBar.StepIt();
    if (name_in_window) run.SetEdDatei(name);
    run.ProcessMessages();
    if (structure::Trim(name).empty()) continue;
    table(name);
  }
}

}  // namespace update
