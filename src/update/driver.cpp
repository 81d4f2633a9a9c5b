// DateiStruUp: the structure update of the main data folder and of every client folder.
//
// Per data folder: back up the table files (when asked), hand every slot of the table list
// to the catalog, refresh the reference files from the release. Then the next client folder
// from mandant.dbf; at the end the empty records of the place-name table go.
#include <exception>

#include "catalog/entry.h"
#include "platform/fs.h"
#include "run/fortschritt.h"
#include "run/path_text.h"
#include "update/check_pass.h"
#include "update/folder_walk.h"
#include "update/client_folders.h"
#include "update/place_names.h"
#include "update/run_setup.h"
#include "structure/text.h"
#include "xbase/error.h"
#include "xbase/table_open.h"

namespace {

constexpr char kSep = platform::kSeparator;
const char* const kTableExtensions[] = {".dbf", ".smt", ".lfn", ".nsx"};

// Folders the walk needs; not being able to create one ends the run.
void EnsureFolder(const std::string& folder) {
  if (platform::ForceDirectories(folder)) return;
  throw xbase::Error(xbase::ErrorKind::Io,
                     "Der Ordner " + folder + " konnte nicht angelegt werden.");
}

void Backup(TFortschritt& run) {
  if (!run.Updateform.cbSich) return;
  run.SetEdDatei("Sicherung läuft...");
  for (const char* file : {"bmp.dbf", "bmp.smt", "bmp.nsx", "qvini.cod"}) {
    run.DateiSichern(file, run.cPath);
  }
  update::WalkTableList(
      run,
      [&run](const std::string& name) {
        for (const char* extension : kTableExtensions) run.DateiSichern(name + extension, run.cPath);
      },
      /*name_in_window=*/false);
  run.Protokolliere("Sicherung nach " + run.cSichPath + " gemacht");
}

void TablePass(TFortschritt& run, bool lCreate) {
  run.DatPBar.SetMin(0);
  run.DatPBar.SetStep(1);
  update::WalkTableList(run, [&run, lCreate](const std::string& name) {
    for (const char* extension : kTableExtensions) {
      run.DateiAltLoeschen(run.cOldPath + kSep + name + extension);
    }
    const bool defined = catalog::FindEntry(structure::UpperAscii(name)) != nullptr;
    // A table without a definition would never get its index back.
    if (run.Updateform.cbAll && defined) run.DateiAltLoeschen(run.cPath + kSep + name + ".nsx");
    if (!defined) run.Protokolliere(name + ": keine Definition, bleibt wie sie ist");
    run.ErstelleDatei(run.cPath, name, lCreate);
  });
  run.GesPBar.SetPosition(run.GesPBar.Max());
}

void RefreshReferenceFiles(TFortschritt& run) {
  for (const char* file :
       {"bmp.dbf", "bmp.smt", "bmp.nsx", "hilfe.dbf", "hilfe.smt", "hilfe.nsx", "access97.mdb"}) {
    run.CopyFiles(run.cPath + kSep, file);
  }
}

// The update's work in each data folder: create what is missing, back up, rebuild.
class UpdateWork : public update::FolderWork {
 public:
  explicit UpdateWork(bool lCreate) : lCreate_(lCreate) {}

  void RootWithoutData(TFortschritt& run) override {
    EnsureFolder(run.cPath + kSep + "daten");
    EnsureFolder(run.cPath + kSep + "daten" + kSep + "reports");
  }

  bool DataFolder(TFortschritt& run) override {
    EnsureFolder(run.cOldPath);
    EnsureFolder(run.cSichPath);
    run.Protokolliere("Datenordner " + run.cPath);
    try {
      Backup(run);
      TablePass(run, lCreate_);
    } catch (const std::exception& e) {
      run.Protokolliere("Allgemeiner Fehler in " + run.cPath + " (" + Protokoll::Reason(e) +
                        "); keine weiteren Tabellen und Ordner");
      run.Meldung("Update", "Allgemeiner Fehler");
      return false;
    }
    RefreshReferenceFiles(run);
    return true;
  }

  // The client table is packed once (exclusive), then left open shared on its first record.
  bool OpenClientTable(TFortschritt& run) override {
    xbase::Table& clients = run.MandTable;
    if (!platform::FileExists(run.cMandPath + kSep + "mandant.dbf")) return false;
    xbase::OpenPacked(clients, run.cMandPath, "mandant.dbf");
    clients.First();
    return true;
  }

  void RefusedClient(TFortschritt& run, const update::ClientFolder& refused) override {
    run.Meldung("Update - Fehler", update::RefusedClientText(refused));
  }

 private:
  bool lCreate_;
};

void UpdateFolders(TFortschritt& run, bool lCreate) {
  // The picture folder of the installation: beside the data folder. A relative data path
  // stays relative ("daten" puts it into ./bild, never at the top of the file system).
  EnsureFolder(PictureFolder(platform::ResolvePath(run.Updateform.edPath)));
  UpdateWork work(lCreate);
  update::WalkDataFolders(run, work);
}

}  // namespace

void TFortschritt::DateiStruUp(bool lCreate) {
  protokoll.SetFile(platform::ResolvePath(NormPfad(Updateform.edPath)) + kSep + "struprot.txt");
  const char* kind = Updateform.lPruefen  ? "Prüflauf"
                     : Updateform.lPreise ? "Reorganisation der Glaspreislisten"
                                          : "Strukturupdate";
  Protokolliere(std::string("==== Beginn ") + kind + ": " + update::DescribeOptions(Updateform));
  if (!Updateform.cStartHinweis.empty()) Protokolliere("Start: " + Updateform.cStartHinweis);
  try {
    if (Updateform.lPruefen) {
      // Reports and changes nothing, not even the glass price lists.
      update::CheckRun(*this);
    } else if (Updateform.lPreise) {
      PreisReorg();
    } else {
      UpdateFolders(*this, lCreate);
      update::CleanPlaceNames(*this);
      // The last table's rebuild becomes final when its table is closed.
      TempTable.Close();
    }
  } catch (const std::exception& e) {
    Protokolliere(std::string("==== Abbruch ") + kind + ": " + Protokoll::Reason(e));
    throw;
  }
  Protokolliere(std::string("==== Ende ") + kind);
}
