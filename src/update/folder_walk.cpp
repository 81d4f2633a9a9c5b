#include "update/folder_walk.h"

#include <optional>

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
  run.cPath = form.edPath;
  run.cSichPath = form.edSichPath;
  run.cMandPath = IsDataFolder(run.cPath) ? run.cPath : run.cPath + kSep + "daten";

  bool clients_open = false;
  for (;;) {
    if (!IsDataFolder(run.cPath)) {
      work.RootWithoutData(run);
      run.cPath += kSep + std::string("daten");
    }
    run.cOldPath = run.cPath + kSep + "alt";
    if (!work.DataFolder(run)) return;

    if (!clients_open) clients_open = work.OpenClientTable(run);
    if (!clients_open) return;
    const std::optional<ClientFolder> client = NextClientFolder(
        run.MandTable, [&](const ClientFolder& refused) { work.RefusedClient(run, refused); });
    if (!client) return;
    run.cSichPath = TFortschritt::NormPfad(form.edSichPath) + kSep + client->code;
    run.cPath = TFortschritt::NormPfad(client->path);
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
