// DateiStruUp: the structure update of the main data folder and of every client folder.
//
// Per data folder: back up the table files (when asked), hand every slot of the table list
// to the catalog, refresh the reference files from the release. Then the next client folder
// from mandant.dbf; at the end the empty records of the place-name table go.
#include <exception>

#include "catalog/entry.h"
#include "platform/fs.h"
#include "run/fortschritt.h"
#include "update/check_pass.h"
#include "update/client_folders.h"
#include "update/place_names.h"
#include "update/run_setup.h"
#include "structure/text.h"
#include "xbase/error.h"

namespace {

constexpr char kSep = platform::kSeparator;
const char* const kTableExtensions[] = {".dbf", ".smt", ".lfn", ".nsx"};

// Folders the walk needs; not being able to create one ends the run.
void EnsureFolder(const std::string& folder) {
  if (platform::ForceDirectories(folder)) return;
  throw xbase::Error(xbase::ErrorKind::Io,
                     "Der Ordner " + folder + " konnte nicht angelegt werden.");
}

std::string LastChars(const std::string& text, size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

void Backup(TFortschritt& run) {
  if (!run.Updateform.cbSich) return;
  run.SetEdDatei("Sicherung läuft...");
  for (const char* file : {"bmp.dbf", "bmp.smt", "bmp.nsx", "qvini.cod"}) {
    run.DateiSichern(file, run.cPath);
  }
  run.GesPBar.SetMin(0);
  run.GesPBar.SetMax(TFortschritt::kTableSlots);
  run.GesPBar.SetStep(1);
  run.GesPBar.SetPosition(0);
  for (const std::string& name : run.aDatei) {
    run.GesPBar.StepIt();
    run.ProcessMessages();
    if (structure::Trim(name).empty()) continue;
    for (const char* extension : kTableExtensions) run.DateiSichern(name + extension, run.cPath);
  }
  run.Protokolliere("Sicherung nach " + run.cSichPath + " gemacht");
}

void TablePass(TFortschritt& run, bool lCreate) {
  run.DatPBar.SetMin(0);
  run.DatPBar.SetStep(1);
  run.GesPBar.SetMin(0);
  run.GesPBar.SetMax(TFortschritt::kTableSlots);
  run.GesPBar.SetStep(1);
  run.GesPBar.SetPosition(0);
  for (const std::string& name : run.aDatei) {
    run.GesPBar.StepIt();
    run.SetEdDatei(name);
    run.ProcessMessages();
    if (structure::Trim(name).empty()) continue;
    for (const char* extension : kTableExtensions) {
      run.DateiAltLoeschen(run.cOldPath + kSep + name + extension);
    }
    const bool defined = catalog::FindEntry(structure::UpperAscii(name)) != nullptr;
    // A table without a definition would never get its index back.
    if (run.Updateform.cbAll && defined) run.DateiAltLoeschen(run.cPath + kSep + name + ".nsx");
    if (!defined) run.Protokolliere(name + ": keine Definition, bleibt wie sie ist");
    run.ErstelleDatei(run.cPath, name, lCreate);
  }
  run.GesPBar.SetPosition(run.GesPBar.Max());
}

void RefreshReferenceFiles(TFortschritt& run) {
  for (const char* file :
       {"bmp.dbf", "bmp.smt", "bmp.nsx", "hilfe.dbf", "hilfe.smt", "hilfe.nsx", "access97.mdb"}) {
    run.CopyFiles(run.cPath + kSep, file);
  }
}

// Opens the client table on its first record, packed, unless it is open already.
void OpenClientTable(TFortschritt& run) {
  xbase::Table& clients = run.MandTable;
  if (!platform::FileExists(run.cMandPath + kSep + "mandant.dbf") || clients.Active()) return;
  clients.SetDatabaseName(run.cMandPath);
  clients.SetTableName("mandant.dbf");
  clients.SetTableType(xbase::TableType::ttSXNSX);
  clients.SetExclusive(true);
  clients.Open();
  clients.Pack();
  clients.Close();
  clients.SetExclusive(false);
  clients.Open();
  clients.First();
}

void UpdateFolders(TFortschritt& run, bool lCreate) {
  TUpdateform& form = run.Updateform;
  update::PrepareRun(run);
  run.cPath = form.edPath;
  run.cSichPath = form.edSichPath;

  const bool in_data = structure::UpperAscii(LastChars(run.cPath, 5)) == "DATEN";
  EnsureFolder(in_data ? run.cPath.substr(0, run.cPath.size() >= 6 ? run.cPath.size() - 6 : 0) +
                             kSep + "bild"
                       : run.cPath + kSep + "bild");
  run.cMandPath = update::IsDataFolder(run.cPath) ? run.cPath : run.cPath + kSep + "daten";

  for (;;) {
    if (!update::IsDataFolder(run.cPath)) {
      EnsureFolder(run.cPath + kSep + "daten");
      EnsureFolder(run.cPath + kSep + "daten" + kSep + "reports");
      run.cPath += kSep + std::string("daten");
    }
    run.cOldPath = run.cPath + kSep + "alt";
    EnsureFolder(run.cOldPath);
    EnsureFolder(run.cSichPath);
    run.Protokolliere("Datenordner " + run.cPath);

    try {
      Backup(run);
      TablePass(run, lCreate);
    } catch (const std::exception& e) {
      run.Protokolliere("Allgemeiner Fehler in " + run.cPath + " (" + Protokoll::Reason(e) +
                        "); keine weiteren Tabellen und Ordner");
      run.Meldung("Update", "Allgemeiner Fehler");
      return;
    }

    RefreshReferenceFiles(run);
    OpenClientTable(run);
    if (!run.MandTable.Active()) return;
    const std::optional<update::ClientFolder> client =
        update::NextClientFolder(run.MandTable, [&run](const update::ClientFolder& refused) {
          run.Meldung("Update - Fehler", update::RefusedClientText(refused));
        });
    if (!client) return;
    run.cSichPath = TFortschritt::NormPfad(form.edSichPath) + kSep + client->code;
    run.cPath = TFortschritt::NormPfad(client->path);
  }
}

}  // namespace

void TFortschritt::DateiStruUp(bool lCreate) {
  protokoll.SetFile(NormPfad(Updateform.edPath) + kSep + "struprot.txt");
  const char* kind = Updateform.lPruefen  ? "Prüflauf"
                     : Updateform.lPreise ? "Reorganisation der Glaspreislisten"
                                          : "Strukturupdate";
  Protokolliere(std::string("==== Beginn ") + kind + ": " + update::DescribeOptions(Updateform));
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
