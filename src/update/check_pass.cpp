#include "update/check_pass.h"

#include <optional>

#include "catalog/pruefe_datei.h"
#include "platform/fs.h"
#include "run/fortschritt.h"
#include "update/client_folders.h"
#include "update/place_names.h"
#include "update/run_setup.h"
#include "structure/text.h"

namespace update {
namespace {

constexpr char kSep = platform::kSeparator;

void Report(TFortschritt& run, const std::string& line) {
  run.Protokolliere(line);
  run.view().Report(line);
}

void CheckFolder(TFortschritt& run) {
  run.GesPBar.SetMin(0);
  run.GesPBar.SetMax(TFortschritt::kTableSlots);
  run.GesPBar.SetStep(1);
  run.GesPBar.SetPosition(0);
  for (const std::string& name : run.aDatei) {
    run.GesPBar.StepIt();
    run.SetEdDatei(name);
    run.ProcessMessages();
    if (structure::Trim(name).empty()) continue;
    for (const std::string& line : catalog::PruefeDatei(run, run.cPath, name)) {
      Report(run, "  " + line);
    }
  }
  run.GesPBar.SetPosition(run.GesPBar.Max());
}

// Opens the client table for reading (a real run would pack it first).
bool OpenClientTable(TFortschritt& run) {
  xbase::Table& clients = run.MandTable;
  if (!platform::FileExists(run.cMandPath + kSep + "mandant.dbf")) return false;
  clients.Close();
  clients.SetDatabaseName(run.cMandPath);
  clients.SetTableName("mandant.dbf");
  clients.SetTableType(xbase::TableType::ttSXNSX);
  clients.SetExclusive(false);
  clients.Open();
  clients.First();
  return true;
}

}  // namespace

void CheckRun(TFortschritt& run) {
  TUpdateform& form = run.Updateform;
  PrepareRun(run);
  Report(run, "Prüflauf: es wird nichts verändert.");
  run.cPath = form.edPath;
  run.cSichPath = form.edSichPath;
  run.cMandPath = IsDataFolder(run.cPath) ? run.cPath : run.cPath + kSep + "daten";

  bool clients_open = false;
  for (;;) {
    if (!IsDataFolder(run.cPath)) {
      Report(run, "Ordner " + run.cPath + ": keine vardat.dbf, die Daten liegen in " + run.cPath +
                      kSep + "daten");
      run.cPath += kSep + std::string("daten");
    }
    run.cOldPath = run.cPath + kSep + "alt";
    Report(run, "Datenordner " + run.cPath +
                    (form.cbSich ? ", Sicherung nach " + run.cSichPath
                                 : std::string(", ohne Sicherung")));
    if (platform::DirectoryExists(run.cPath)) {
      CheckFolder(run);
    } else {
      Report(run, "  der Ordner fehlt: er würde angelegt und alle Tabellen darin neu angelegt");
    }

    if (!clients_open) clients_open = OpenClientTable(run);
    if (!clients_open) break;
    const std::optional<ClientFolder> client = NextClientFolder(
        run.MandTable,
        [&run](const ClientFolder& refused) { Report(run, RefusedClientText(refused)); });
    if (!client) break;
    run.cSichPath = TFortschritt::NormPfad(form.edSichPath) + kSep + client->code;
    run.cPath = TFortschritt::NormPfad(client->path);
  }
  if (clients_open) run.MandTable.Close();

  const int empty_places = CountEmptyPlaceNames(run);
  if (empty_places > 0) {
    Report(run, "ort.dbf in " + run.cMandPath + ": " + std::to_string(empty_places) +
                    " leere Einträge würden entfernt");
  }
  run.SetEdDatei("");
}

}  // namespace update
