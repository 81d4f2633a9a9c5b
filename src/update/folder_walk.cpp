#include "update/folder_walk.h"

#include <optional>

#include "platform/alias.h"
#include "platform/fs.h"
#include "run/fortschritt.h"
#include "structure/text.h"
#include "update/run_setup.h"
#include "xbase/table_open.h"

namespace update {
namespace {

constexpr char kSep = platform::kSeparator;

// The client folders after the one in hand (all of them when the client table is not open
// yet), read without changing the client table.
std::vector<ClientFolder> RemainingClients(TFortschritt& run, const ClientRules& rules,
                                           bool clients_open) {
  std::vector<ClientFolder> remaining;
  const auto ignore = [](const ClientFolder&) {};
  try {
    if (clients_open) {
      while (std::optional<ClientFolder> client = NextClientFolder(run.MandTable, rules, ignore)) {
        remaining.push_back(*client);
      }
      return remaining;
    }
    if (!platform::FileExists(run.cMandPath + kSep + "mandant.dbf")) return remaining;
    xbase::Table clients(run.TableEnv);
    xbase::OpenTable(clients, run.cMandPath, "mandant.dbf", false);
    clients.First();
    while (std::optional<ClientFolder> client = NextClientFolder(clients, rules, ignore)) {
      remaining.push_back(*client);
    }
  } catch (const std::exception&) {
    // The list is for the report only; a client table that cannot be read adds nothing.
  }
  return remaining;
}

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
  std::string folder_title = "Datenordner: ";
  for (;;) {
    if (!IsDataFolder(run.cPath)) {
      work.RootWithoutData(run);
      run.cPath = platform::ResolvePath(run.cPath + kSep + "daten");
    }
    run.cOldPath = platform::ResolvePath(run.cPath + kSep + "alt");
    run.SetOrdner(folder_title + run.cPath);
    if (!work.DataFolder(run)) {
      work.WalkEnded(run, RemainingClients(run, rules, clients_open));
      return;
    }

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
    folder_title = client->code.empty() ? "Mandant: " : "Mandant " + client->code + ": ";
  }
}

void WalkTableList(TFortschritt& run,
                   const std::function<void(size_t slot, const std::string& name)>& table,
                   bool name_in_window) {
  run.GesPBar.SetMin(0);
  run.GesPBar.SetMax(TFortschritt::kTableSlots);
  run.GesPBar.SetStep(1);
  run.GesPBar.SetPosition(0);
  for (size_t slot = 0; slot < run.aDatei.size(); ++slot) {
    const std::string& name = run.aDatei[slot];
    run.GesPBar.StepIt();
    if (name_in_window) run.SetEdDatei(name);
    run.SetSchritt("");
    run.ProcessMessages();
    if (structure::Trim(name).empty()) continue;
    table(slot, name);
  }
}

}  // namespace update
