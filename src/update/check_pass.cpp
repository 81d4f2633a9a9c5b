/*
 * Gives the update's own folder walk a worker that only reports. CheckRun hands a CheckWork to
 * WalkDataFolders, which calls back with the current folder's paths in the run; for a folder that
 * exists, DataFolder passes each listed table to the catalog's check, and the findings leave
 * through Report. Empty place names are counted once, after the walk.
 */
#include "update/check_pass.h"

#include "catalog/check_table.h"
#include "platform/fs.h"
#include "update/client_folders.h"
#include "update/folder_walk.h"
#include "update/fortschritt.h"
#include "update/place_names.h"
#include "xbase/table_open.h"

namespace update {
namespace {

constexpr char kSep = platform::kSeparator;

void Report(TFortschritt& run, const std::string& line) {
  run.Log(line);
  run.view().Report(line);
}

void CheckFolder(TFortschritt& run) {
  WalkTableList(run, [&run](size_t, const std::string& name) {
    for (const std::string& line : catalog::CheckTable(run, run.TempTable, run.cPath, name)) {
      Report(run, "  " + line);
    }
  });
  // Filled to the end whatever steps the walk over the list made.
  run.GesPBar.SetPosition(run.GesPBar.Max());
}

// The check's work in each data folder: report what the update would do, change nothing.
class CheckWork : public FolderWork {
 public:
  void RootWithoutData(TFortschritt& run) override {
    Report(run, "Ordner " + run.cPath + ": keine vardat.dbf, die Daten liegen in " + run.cPath +
                    kSep + "daten");
  }

  bool DataFolder(TFortschritt& run) override {
    Report(run, "Datenordner " + run.cPath +
                    (run.Updateform.cbSich ? ", Sicherung nach " + run.cSichPath
                                           : std::string(", ohne Sicherung")));
    // Without the folder there is no table to judge, so one line stands for the whole list.
    if (platform::DirectoryExists(run.cPath)) {
      CheckFolder(run);
    } else {
      Report(run, "  der Ordner fehlt: er würde angelegt und alle Tabellen darin neu angelegt");
    }
    // True lets the walk go on to the next folder, even after a missing one.
    return true;
  }

  // Opens the client table for reading (a real run would pack it first).
  bool OpenClientTable(TFortschritt& run, xbase::Table& clients) override {
    if (!platform::FileExists(run.cMandPath + kSep + "mandant.dbf")) return false;
    xbase::OpenTable(clients, run.cMandPath, "mandant.dbf", false);
    // NextClientFolder reads from the current record on, so the walk has to start at the first.
    clients.First();
    return true;
  }

  void RefusedClient(TFortschritt& run, const ClientFolder& refused) override {
    Report(run, RefusedClientText(refused));
  }
};

}  // namespace

void CheckRun(TFortschritt& run) {
  Report(run, "Prüflauf: es wird nichts verändert.");
  CheckWork work;
  WalkDataFolders(run, work);

  const int empty_places = CountEmptyPlaceNames(run);
  if (empty_places > 0) {
    Report(run, "ort.dbf in " + run.cMandPath + ": " + std::to_string(empty_places) +
                    " leere Einträge würden entfernt");
  }
  run.SetEdDatei("");
}

}  // namespace update
