#include "update/folder_walk.h"

#include <optional>

#include "base/letters.h"
#include "files/backup_generations.h"
#include "platform/alias.h"
#include "platform/fs.h"
#include "structure/text.h"
#include "update/folder_overlap.h"
#include "update/fortschritt.h"
#include "update/run_setup.h"
#include "xbase/table_open.h"

namespace update {
namespace {

constexpr char kSep = platform::kSeparator;

// The client folders after the one in hand (all of them when the client table is not open
// yet), read without changing the client table.
std::vector<ClientFolder> RemainingClients(TFortschritt& run, xbase::Table& open_clients,
                                           const ClientRules& rules, bool clients_open) {
  std::vector<ClientFolder> remaining;
  const auto ignore = [](const ClientFolder&) {};
  try {
    if (clients_open) {
      while (std::optional<ClientFolder> client = NextClientFolder(open_clients, rules, ignore)) {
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

// The data folder's backup in this run's generation and in the previous complete one (`code`:
// the client's, empty for the main folder).
void SetBackupFolders(TFortschritt& run, const std::string& code) {
  run.cSichPath =
      platform::ResolvePath(files::BackupFolderOf(run.backup_root, run.backup_generation, code));
  run.previous_backup = run.previous_generation.empty()
                            ? std::string()
                            : files::BackupFolderOf(run.backup_root, run.previous_generation, code);
}

struct SeenFolder {
  std::string comparable, path, code;
};

// Why `client` must not be updated with the folders of the run so far; empty when it may.
std::string ClientOverlap(const ClientFolder& client, const std::string& backup_root,
                          const std::vector<SeenFolder>& seen) {
  const std::string data = EffectiveDataFolder(TFortschritt::NormPfad(client.path));
  const std::string folder = ComparablePath(data);
  if (SameOrInside(folder, ComparablePath(backup_root)) ||
      SameOrInside(ComparablePath(client.path), ComparablePath(backup_root))) {
    return "sein Ordner liegt im Sicherungsordner " + backup_root;
  }
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].comparable == folder) {
      return i == 0 ? "sein Ordner ist der Datenordner " + seen[i].path
                    : "sein Ordner ist schon der Ordner des Mandanten „" + seen[i].code + "“";
    }
  }
  if (!client.code.empty()) {
    for (size_t i = 1; i < seen.size(); ++i) {
      if (base::UpperAscii(seen[i].code) == base::UpperAscii(client.code)) {
        return "das Mandantenkürzel „" + client.code + "“ hat schon der Mandant in " +
               seen[i].path + "; seine Sicherung würde dessen Sicherung ersetzen";
      }
    }
  }
  return {};
}

}  // namespace

void WalkDataFolders(TFortschritt& run, FolderWork& work) {
  TUpdateform& form = run.Updateform;
  PrepareRun(run);
  // Every path the walk shows or records is spelled as on disk where it exists.
  run.cPath = platform::ResolvePath(form.edPath);
  run.backup_root = BackupRoot(form);
  SetBackupFolders(run, "");
  run.cMandPath =
      IsDataFolder(run.cPath) ? run.cPath : platform::ResolvePath(run.cPath + kSep + "daten");

  ClientRules rules;
  rules.drives = platform::ReadDriveMap(platform::AliasFile());
  rules.backup = form.cbSich;
  // The client table mandant.dbf, read record by record as the walk goes on.
  xbase::Table clients(run.TableEnv);
  bool clients_open = false;
  std::string folder_title = "Datenordner: ";
  std::vector<SeenFolder> seen;  // the data folders walked so far, with their codes
  std::string code;
  for (;;) {
    if (!IsDataFolder(run.cPath)) {
      work.RootWithoutData(run);
      run.cPath = platform::ResolvePath(run.cPath + kSep + "daten");
    }
    run.cOldPath = platform::ResolvePath(run.cPath + kSep + "alt");
    run.SetFolder(folder_title + run.cPath);
    if (!work.DataFolder(run)) {
      work.WalkEnded(run, RemainingClients(run, clients, rules, clients_open));
      return;
    }

    seen.push_back({ComparablePath(run.cPath), run.cPath, code});

    if (!clients_open) clients_open = work.OpenClientTable(run, clients);
    if (!clients_open) return;
    std::optional<ClientFolder> client;
    for (;;) {
      client = NextClientFolder(
          clients, rules, [&](const ClientFolder& refused) { work.RefusedClient(run, refused); });
      if (!client) return;
      const std::string overlap = ClientOverlap(*client, run.backup_root, seen);
      if (overlap.empty()) break;
      ClientFolder refused = *client;
      refused.refusal = ClientRefusal::Overlap;
      refused.overlap = overlap;
      work.RefusedClient(run, refused);
    }
    code = client->code;
    // A client without a code is updated only without backups; its backup folder is then
    // the main one's, which is never written for it.
    SetBackupFolders(run, client->code);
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
    run.SetStep("");
    run.ProcessMessages();
    if (structure::Trim(name).empty()) continue;
    table(slot, name);
  }
}

}  // namespace update
