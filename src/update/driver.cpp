// DateiStruUp: the structure update of the main data folder and of every client folder.
//
// Per data folder: back up the table files (when asked), hand every slot of the table list
// to the catalog, refresh the reference files from the release. Then the next client folder
// from mandant.dbf; at the end the empty records of the place-name table go.
#include <chrono>
#include <exception>
#include <optional>
#include <vector>

#include "base/letters.h"
#include "catalog/entry.h"
#include "files/backup_manifest.h"
#include "files/run_marker.h"
#include "platform/fs.h"
#include "platform/system_error.h"
#include "run/fortschritt.h"
#include "run/path_text.h"
#include "structure/text.h"
#include "update/check_pass.h"
#include "update/client_folders.h"
#include "update/folder_walk.h"
#include "update/place_names.h"
#include "update/run_setup.h"
#include "xbase/error.h"
#include "xbase/table_open.h"

namespace {

constexpr char kSep = platform::kSeparator;
const char* const kTableExtensions[] = {".dbf", ".smt", ".lfn", ".nsx"};

// Folders the walk needs; not being able to create one ends the run.
void EnsureFolder(const std::string& folder) {
  int error = 0;
  if (platform::ForceDirectories(folder, &error)) return;
  throw xbase::Error(xbase::ErrorKind::Io,
                     "Der Ordner " + folder + " konnte nicht angelegt werden (" +
                         platform::SystemErrorText(error) + ").",
                     error);
}

std::string TablePath(const TFortschritt& run, const std::string& name) {
  return run.cPath + kSep + name + ".dbf";
}

// Every table of the list from `first_slot` on gets `result` in the tally.
void RecordRemaining(TFortschritt& run, size_t first_slot, RunTally::Result result,
                     const std::string& reason) {
  for (size_t slot = first_slot; slot < run.aDatei.size(); ++slot) {
    const std::string& name = run.aDatei[slot];
    if (structure::Trim(name).empty()) continue;
    if (catalog::FindEntry(base::UpperAscii(name)) == nullptr) continue;
    run.tally.Record(TablePath(run, name), result, reason);
  }
}

// Backs up every table file of the data folder and writes the backup's manifest; answers
// whether every copy was made. A backup kept from an interrupted run keeps the manifest that
// run wrote: it describes the tables before that run, and a file copied now (one the
// interrupted run created) must not join a table set of then. Without such a manifest the
// kept backup cannot be vouched for and stays without a complete one.
bool Backup(TFortschritt& run) {
  run.backup_failures.clear();
  if (!run.Updateform.cbSich) return true;
  run.SetEdDatei("Sicherung läuft...");
  using namespace std::chrono;
  const int64_t began = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  const bool kept_manifest =
      run.keep_copies_since &&
      files::ReadBackupManifest(run.cSichPath).state == files::ManifestState::Complete;
  std::string manifest_failure;
  if (!kept_manifest && !files::WriteBackupManifest(run.cSichPath, {began, run.cPath, {}}, false,
                                                    &manifest_failure)) {
    run.backup_failures.push_back({files::kBackupManifestName, manifest_failure});
  }
  std::vector<std::string> backed_up;
  auto back_up = [&run, &backed_up](const std::string& file) {
    run.DateiSichern(file, run.cPath);
    const std::string source = platform::ResolvePath(run.cPath + kSep + file);
    if (!platform::FileExists(source)) return;
    const std::string name = source.substr(source.rfind(kSep) + 1);
    for (const std::string& known : backed_up) {
      if (base::EqualIgnoringAsciiCase(known, name)) return;
    }
    backed_up.push_back(name);
  };
  for (const char* file : {"bmp.dbf", "bmp.smt", "bmp.nsx", "qvini.cod"}) back_up(file);
  update::WalkTableList(
      run,
      [&back_up](size_t, const std::string& name) {
        for (const char* extension : kTableExtensions) back_up(name + extension);
      },
      /*name_in_window=*/false);
  if (run.backup_failures.empty() && !run.keep_copies_since &&
      !files::WriteCompleteManifest(run.cSichPath, run.cPath, began, backed_up, &manifest_failure,
                                    [&run](const std::string& name) -> platform::FileProgress {
                                      // Each backup is read once more for the manifest's checksum;
                                      // the window follows it.
                                      run.SetSchritt("Sicherung: " + name);
                                      return [&run](uint64_t done, uint64_t total) {
                                        run.StepProgress(done, total, 0, TFortschritt::kStepBar);
                                      };
                                    })) {
    run.backup_failures.push_back({files::kBackupManifestName, manifest_failure});
  }
  if (run.backup_failures.empty()) {
    run.Protokolliere("Sicherung nach " + run.cSichPath + " gemacht");
    return true;
  }
  run.Protokolliere("Sicherung nach " + run.cSichPath +
                    " unvollständig: " + std::to_string(run.backup_failures.size()) +
                    " Dateien konnten nicht gesichert werden");
  for (const TFortschritt::BackupFailure& failure : run.backup_failures) {
    run.Protokolliere("  " + failure.file + ": " + failure.reason);
  }
  return false;
}

// The backup of a data folder is incomplete: the user is told which files are missing and
// decides whether the update goes on without them. No is the default; a scripted run stops.
bool GoOnWithoutCompleteBackup(TFortschritt& run) {
  std::string text = "DIE SICHERUNG NACH " + run.cSichPath + " IST UNVOLLSTÄNDIG.\r\n";
  constexpr size_t kShown = 5;
  for (size_t i = 0; i < run.backup_failures.size() && i < kShown; ++i) {
    text += run.backup_failures[i].file + ": " + run.backup_failures[i].reason + "\r\n";
  }
  if (run.backup_failures.size() > kShown) {
    text += "und " + std::to_string(run.backup_failures.size() - kShown) + " weitere Dateien\r\n";
  }
  run.Meldung("Update - Fehler", text + "Einzelheiten stehen in struprot.txt.");
  const bool go_on =
      run.Updateform.dialogs().AskDefaultNo(
          "Update", "Die Sicherung ist unvollständig. Soll das Update von " + run.cPath +
                        " trotzdem ohne vollständige Sicherung laufen?") == platform::kIdYes;
  run.Protokolliere(go_on ? "Update ohne vollständige Sicherung fortgesetzt"
                          : "Update von " + run.cPath +
                                " abgebrochen: keine vollständige Sicherung, keine Tabelle "
                                "verändert");
  return go_on;
}

void TablePass(TFortschritt& run, bool lCreate, std::optional<size_t>& slot_in_hand) {
  run.DatPBar.SetMin(0);
  run.DatPBar.SetStep(1);
  update::WalkTableList(run, [&run, lCreate, &slot_in_hand](size_t slot, const std::string& name) {
    slot_in_hand = slot;
    for (const char* extension : kTableExtensions) {
      run.DateiAltLoeschen(run.cOldPath + kSep + name + extension);
    }
    const bool defined = catalog::FindEntry(base::UpperAscii(name)) != nullptr;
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

// Takes the run marker of the data folder. Another run at work there: the folder is left
// alone and the walk ends. An interrupted run: its backup and old copies are kept.
bool TakeMarker(TFortschritt& run, files::RunMarker& marker) {
  switch (marker.Take(run.cPath)) {
    case files::RunMarker::Found::Running:
      run.Protokolliere("In " + run.cPath +
                        " läuft bereits ein Update; der Ordner bleibt unverändert");
      run.Meldung("Update - Fehler", "IN " + run.cPath +
                                         " LÄUFT BEREITS EIN UPDATE, DER ORDNER WIRD NICHT "
                                         "AKTUALISIERT");
      RecordRemaining(run, 0, RunTally::Result::Skipped, "ein anderes Update läuft");
      return false;
    case files::RunMarker::Found::InterruptedRestore:
      // Some tables are from the backup, others not: a backup now would take that mix for the
      // state to keep. The restore, run again, finishes the job.
      run.Protokolliere("Eine Rücksicherung von " + run.cPath +
                        " wurde unterbrochen; der Ordner bleibt unverändert, bis sie noch einmal "
                        "gelaufen ist");
      run.Meldung("Update - Fehler", "EINE RÜCKSICHERUNG VON " + run.cPath +
                                         " WURDE UNTERBROCHEN.\r\nSTARTEN SIE ZUERST DIE "
                                         "RÜCKSICHERUNG NOCH EINMAL. DER ORDNER WIRD NICHT "
                                         "AKTUALISIERT.");
      RecordRemaining(run, 0, RunTally::Result::Skipped, "eine Rücksicherung wurde unterbrochen");
      return false;
    case files::RunMarker::Found::Interrupted:
      run.keep_copies_since = marker.interrupted_since();
      run.Protokolliere("Ein früheres Update von " + run.cPath +
                        " wurde unterbrochen; seine Sicherung und seine Kopien in alt bleiben "
                        "erhalten");
      run.Meldung("Update", "EIN FRÜHERES UPDATE VON " + run.cPath +
                                " WURDE UNTERBROCHEN.\r\nDIE VORHANDENE SICHERUNG BLEIBT "
                                "ERHALTEN: SIE ENTHÄLT DEN STAND VOR DEM UNTERBROCHENEN UPDATE.");
      break;
    case files::RunMarker::Found::None:
      break;
  }
  if (!marker.ok()) {
    run.Protokolliere("Die Markierung " + std::string(files::kRunMarkerName) + " in " + run.cPath +
                      " konnte nicht geschrieben werden (" + marker.failure() + ")");
  }
  return true;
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
    run.tally.EnterFolder(run.cPath);

    files::RunMarker marker;
    if (!TakeMarker(run, marker)) return false;
    // The slot the table pass is at; none while the backup runs.
    std::optional<size_t> slot_in_hand;
    try {
      if (!Backup(run) && !GoOnWithoutCompleteBackup(run)) {
        RecordRemaining(run, 0, RunTally::Result::Skipped, "keine vollständige Sicherung");
        marker.Remove();  // nothing changed here: the next run backs up afresh
        run.keep_copies_since.reset();
        return true;
      }
      marker.EnterTablePhase();
      TablePass(run, lCreate_, slot_in_hand);
    } catch (const std::exception& e) {
      const std::string reason = Protokoll::Reason(e);
      run.Protokolliere("Allgemeiner Fehler in " + run.cPath + " (" + reason +
                        "); keine weiteren Tabellen und Ordner");
      run.Meldung("Update", "Allgemeiner Fehler");
      const bool announced_failed = run.tally.FailExpected(reason);
      if (slot_in_hand && !announced_failed) {
        const std::string in_hand = TablePath(run, run.aDatei[*slot_in_hand]);
        if (!run.tally.Recorded(in_hand)) {
          run.tally.Record(in_hand, RunTally::Result::Failed, reason);
        }
      }
      RecordRemaining(run, slot_in_hand ? *slot_in_hand + 1 : 0, RunTally::Result::NotReached,
                      "Allgemeiner Fehler: " + reason);
      run.keep_copies_since.reset();
      return false;  // the marker stays: the folder was left half updated
    }
    run.tally.Settle();
    RefreshReferenceFiles(run);
    marker.Remove();
    run.keep_copies_since.reset();
    return true;
  }

  void WalkEnded(TFortschritt& run, const std::vector<update::ClientFolder>& not_reached) override {
    for (const update::ClientFolder& client : not_reached) {
      run.tally.EnterFolder(client.path);
      run.tally.Record(client.path, RunTally::Result::NotReached, "Ordner nicht erreicht");
    }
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
    const std::string text = update::RefusedClientText(refused);
    run.tally.EnterFolder(refused.path);
    run.tally.Record(refused.path, RunTally::Result::Skipped, text);
    run.Meldung("Update - Fehler", text);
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
  if (!Updateform.lPruefen && !Updateform.lPreise) {
    for (const RunTally::Entry& entry : tally.ProblemEntries()) {
      Protokolliere("Nicht aktualisiert: " + entry.table + " (" + RunTally::Describe(entry.result) +
                    (entry.reason.empty() ? std::string() : ": " + entry.reason) + ")");
    }
    for (const RunTally::Entry& entry : tally.RepairedEntries()) {
      std::string what;
      for (const std::string& repair : entry.repairs) what += (what.empty() ? "" : "; ") + repair;
      Protokolliere("Repariert: " + entry.table + " (" + what + ")");
    }
    Protokolliere(std::string("==== Ende ") + kind + ": " + tally.SummaryLine() + " – " +
                  tally.EndText());
    return;
  }
  Protokolliere(std::string("==== Ende ") + kind);
}
