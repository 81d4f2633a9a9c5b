// DateiStruUp: the structure update of the main data folder and of every client folder.
//
// Per data folder: back up the table files (when asked), hand every slot of the table list
// to the catalog, refresh the reference files from the release. Then the next client folder
// from mandant.dbf; at the end the empty records of the place-name table go.
#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <vector>

#include "base/letters.h"
#include "catalog/entry.h"
#include "files/backup_generations.h"
#include "files/backup_manifest.h"
#include "files/run_marker.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/system_error.h"
#include "run/failure_cause.h"
#include "run/path_text.h"
#include "structure/text.h"
#include "update/check_pass.h"
#include "update/client_folders.h"
#include "update/folder_overlap.h"
#include "update/folder_walk.h"
#include "update/fortschritt.h"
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

uint64_t SizeOf(const std::string& path) {
  platform::File file;
  uint64_t size = 0;
  if (!file.Open(path, platform::OpenMode::ReadOnly) || !file.Size(&size)) return 0;
  return size;
}

// The files of the data folder that the backup takes, as spelled on disk, each once.
std::vector<std::string> FilesToBackUp(TFortschritt& run) {
  std::vector<std::string> names;
  auto add = [&run, &names](const std::string& file) {
    const std::string source = platform::ResolvePath(run.cPath + kSep + file);
    if (!platform::FileExists(source)) return;
    const std::string name = source.substr(source.rfind(kSep) + 1);
    for (const std::string& known : names) {
      if (base::EqualIgnoringAsciiCase(known, name)) return;
    }
    names.push_back(name);
  };
  for (const char* file : {"bmp.dbf", "bmp.smt", "bmp.nsx", "qvini.cod"}) add(file);
  for (const std::string& name : run.aDatei) {
    if (structure::Trim(name).empty()) continue;
    for (const char* extension : kTableExtensions) add(name + extension);
  }
  return names;
}

// The bytes the backup will write: files that the previous backup holds in the same size are
// expected to be linked, not copied.
uint64_t BytesToWrite(const TFortschritt& run, const std::vector<std::string>& names) {
  uint64_t bytes = 0;
  for (const std::string& name : names) {
    const uint64_t size = SizeOf(run.cPath + kSep + name);
    if (!run.previous_backup.empty()) {
      const std::string previous = platform::ResolvePath(run.previous_backup + kSep + name);
      if (platform::FileExists(previous) && SizeOf(previous) == size) continue;
    }
    bytes += size;
  }
  return bytes;
}

// Whole megabytes, rounded up for what is needed and down for what is free, so that a refusal
// never reads as if the space sufficed.
std::string MegabytesUp(uint64_t bytes) {
  return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}
std::string MegabytesDown(uint64_t bytes) {
  return std::to_string(bytes >> 20) + " MB";
}

// Backs up every table file of the data folder into the run's generation and writes the
// backup's manifest; answers whether every copy was made. A folder that an interrupted run of
// this journal had begun to change keeps that run's backup: it holds the state before it.
bool Backup(TFortschritt& run) {
  run.backup_failures.clear();
  if (!run.Updateform.cbSich) return true;
  if (run.journal.InterruptedFolder(run.cPath) >= RunJournal::FolderState::Tables) {
    run.Log("Sicherung nach " + run.cSichPath +
            " bleibt die des unterbrochenen Laufs: sie enthält den Stand davor");
    return true;
  }
  run.SetEdDatei("Sicherung läuft...");
  using namespace std::chrono;
  const int64_t began = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  const std::vector<std::string> names = FilesToBackUp(run);
  const uint64_t needed = BytesToWrite(run, names);
  const std::optional<uint64_t> free = platform::FreeBytes(run.cSichPath);
  // A little room beyond the copies: the manifest and the file system's own bookkeeping.
  constexpr uint64_t kMargin = 16u << 20;
  if (free && *free < needed + kMargin) {
    run.backup_failures.push_back(
        {run.cSichPath,
         "nicht genug Platz auf dem Laufwerk der Sicherung: " + MegabytesUp(needed + kMargin) +
             " werden gebraucht (davon " + MegabytesUp(kMargin) + " Reserve), " +
             MegabytesDown(*free) + " sind frei"});
  } else {
    std::string manifest_failure;
    if (!files::WriteBackupManifest(run.cSichPath, {began, run.cPath, {}}, false,
                                    &manifest_failure)) {
      run.backup_failures.push_back({files::kBackupManifestName, manifest_failure});
    }
    run.linked_backups.clear();
    // Each file once, in the order of the list (bmp also stands in the table list); the file as
    // spelled in the data folder.
    std::vector<bool> copied(names.size(), false);
    auto back_up = [&run, &names, &copied](const std::string& file) {
      for (size_t i = 0; i < names.size(); ++i) {
        if (copied[i] || !base::EqualIgnoringAsciiCase(names[i], file)) continue;
        copied[i] = true;
        run.DateiSichern(names[i], run.cPath);
      }
    };
    for (const char* file : {"bmp.dbf", "bmp.smt", "bmp.nsx", "qvini.cod"}) back_up(file);
    update::WalkTableList(
        run,
        [&back_up](size_t, const std::string& name) {
          for (const char* extension : kTableExtensions) back_up(name + extension);
        },
        /*name_in_window=*/false);
    std::map<std::string, files::FileSum> known;
    for (const auto& [name, sum] : run.linked_backups) known[name] = {sum.first, sum.second};
    if (run.backup_failures.empty() &&
        !files::WriteCompleteManifest(
            run.cSichPath, run.cPath, began, names, &manifest_failure,
            [&run](const std::string& name) -> platform::FileProgress {
              // Each backup is read once more for the manifest's
              // checksum; the window follows it.
              run.SetStep("Sicherung: " + name);
              return [&run](uint64_t done, uint64_t total) {
                run.StepProgress(done, total, 0, TFortschritt::kStepBar);
              };
            },
            known)) {
      run.backup_failures.push_back({files::kBackupManifestName, manifest_failure});
    }
  }
  if (run.backup_failures.empty()) {
    // The restore point is on the disk before a table changes: every copy was flushed with its
    // folder, each folder of the generation into its parent when it was made, and the manifest
    // written last flushed the backup folder once more, which keeps the links made since the
    // last copy as well.
    run.Log("Sicherung nach " + run.cSichPath + " gemacht");
    return true;
  }
  run.Log("Sicherung nach " + run.cSichPath + " unvollständig: " +
          std::to_string(run.backup_failures.size()) + " Dateien konnten nicht gesichert werden");
  for (const TFortschritt::BackupFailure& failure : run.backup_failures) {
    run.Log("  " + failure.file + ": " + failure.reason);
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
  run.Log(go_on ? "Update ohne vollständige Sicherung fortgesetzt"
                : "Update von " + run.cPath +
                      " abgebrochen: keine vollständige Sicherung, keine Tabelle "
                      "verändert");
  return go_on;
}

// Whether the interrupted run of this journal already put the table in place (or treated the
// whole folder): a reorganisation does not do it again.
bool TreatedByInterruptedRun(const TFortschritt& run, const std::string& name) {
  return run.journal.InterruptedFolder(run.cPath) == RunJournal::FolderState::Done ||
         run.journal.InterruptedTable(run.cOldPath, name) == RunJournal::TableState::Done;
}

// Puts the table of the slot before in place (its component closes) and lets its claims go.
void SettleSlot(TFortschritt& run) {
  run.TempTable.Close();
  run.journal.PendingTableInPlace();
  run.claims.clear();
}

// After a failure in the slot in hand: a new version of its table not yet in place is dropped,
// the table closed, and its claims let go. The table stays as it was.
void DropTableInHand(TFortschritt& run) {
  if (run.TempTable.ReplacementPending()) run.TempTable.AbandonReplacement();
  try {
    run.TempTable.Close();
  } catch (const std::exception&) {
    run.TempTable.AbandonReplacement();
  }
  run.claims.clear();
}

// A table whose update failed for a reason of its own: nothing of it may be left half done.
void LeaveTableAsItWas(TFortschritt& run, const std::string& name, const std::exception& e) {
  const std::string reason = Protocol::Reason(e);
  DropTableInHand(run);
  if (!run.tally.FailExpected(reason)) {
    run.tally.Record(TablePath(run, name), RunTally::Result::Failed, reason);
  }
  run.Log(name + ": fehlgeschlagen (" + reason + "); die Tabelle bleibt, wie sie war");
  run.Meldung("Update - Fehler", WithFailureCause("DATEI " + base::UpperAscii(name) +
                                                      " KONNTE NICHT AKTUALISIERT "
                                                      "WERDEN",
                                                  e));
}

void TablePass(TFortschritt& run, bool lCreate, std::optional<size_t>& slot_in_hand) {
  run.DatPBar.SetMin(0);
  run.DatPBar.SetStep(1);
  update::WalkTableList(run, [&run, lCreate, &slot_in_hand](size_t slot, const std::string& name) {
    slot_in_hand = slot;
    // The table before this one is put in place now, and the journal says so.
    SettleSlot(run);
    for (const char* extension : kTableExtensions) {
      run.DateiAltLoeschen(run.cOldPath + kSep + name + extension);
    }
    const bool defined = catalog::FindEntry(base::UpperAscii(name)) != nullptr;
    if (!defined) {
      run.Log(name + ": keine Definition, bleibt wie sie ist");
      return;
    }
    const bool treated = run.Updateform.cbAll && TreatedByInterruptedRun(run, name);
    try {
      if (treated) {
        run.Log(name + ": vom unterbrochenen Lauf schon neu aufgebaut");
        // Compared as in an update without reorganisation: unchanged, it stays as it is.
        struct WithoutReorganisation {
          bool& cbAll;
          ~WithoutReorganisation() { cbAll = true; }
        } scope{run.Updateform.cbAll};
        scope.cbAll = false;
        run.ErstelleDatei(run.cPath, name, lCreate);
      } else {
        run.ErstelleDatei(run.cPath, name, lCreate);
      }
      // A failure in putting the table in place is the table's too.
      SettleSlot(run);
    } catch (const std::exception& e) {
      if (FolderWideFailure(e, run.cPath)) throw;
      LeaveTableAsItWas(run, name, e);
    }
  });
  SettleSlot(run);
  run.GesPBar.SetPosition(run.GesPBar.Max());
}

void RefreshReferenceFiles(TFortschritt& run) {
  for (const char* file :
       {"bmp.dbf", "bmp.smt", "bmp.nsx", "hilfe.dbf", "hilfe.smt", "hilfe.nsx", "access97.mdb"}) {
    run.CopyFiles(run.cPath + kSep, file);
  }
}

// Takes the run marker of the data folder. Another run at work there, or a restore that was
// interrupted: the folder is left alone and the walk ends.
bool TakeMarker(TFortschritt& run, files::RunMarker& marker) {
  switch (marker.Take(run.cPath)) {
    case files::RunMarker::Found::Running:
      run.Log("In " + run.cPath + " läuft bereits ein Update; der Ordner bleibt unverändert");
      run.Meldung("Update - Fehler", "IN " + run.cPath +
                                         " LÄUFT BEREITS EIN UPDATE, DER ORDNER WIRD NICHT "
                                         "AKTUALISIERT");
      RecordRemaining(run, 0, RunTally::Result::Skipped, "ein anderes Update läuft");
      return false;
    case files::RunMarker::Found::InterruptedRestore:
      // Some tables are from the backup, others not: a backup now would take that mix for the
      // state to keep. The restore, run again, finishes the job.
      run.Log("Eine Rücksicherung von " + run.cPath +
              " wurde unterbrochen; der Ordner bleibt unverändert, bis sie noch einmal "
              "gelaufen ist");
      run.Meldung("Update - Fehler", "EINE RÜCKSICHERUNG VON " + run.cPath +
                                         " WURDE UNTERBROCHEN.\r\nSTARTEN SIE ZUERST DIE "
                                         "RÜCKSICHERUNG NOCH EINMAL. DER ORDNER WIRD NICHT "
                                         "AKTUALISIERT.");
      RecordRemaining(run, 0, RunTally::Result::Skipped, "eine Rücksicherung wurde unterbrochen");
      return false;
    case files::RunMarker::Found::Interrupted:
      // What the interrupted run did here is in the run's journal.
      run.Log("Ein früheres Update von " + run.cPath + " wurde hier unterbrochen");
      break;
    case files::RunMarker::Found::None:
      break;
  }
  if (!marker.ok()) {
    run.Log("Die Markierung " + std::string(files::kRunMarkerName) + " in " + run.cPath +
            " konnte nicht geschrieben werden (" + marker.failure() + ")");
  }
  return true;
}

// The update's work in each data folder: create what is missing, back up, rebuild.
class UpdateWork : public update::FolderWork {
 public:
  explicit UpdateWork(bool lCreate) : lCreate_(lCreate) {}

  // No folder was left half updated (refused, declined and untouched ones count as treated):
  // the run is over.
  bool complete() const { return complete_; }
  // The main data folder's backup was incomplete and the user answered No: nothing in that
  // folder may change, the client and place-name tables included.
  bool main_declined() const { return main_declined_; }

  void RootWithoutData(TFortschritt& run) override {
    EnsureFolder(run.cPath + kSep + "daten");
    EnsureFolder(run.cPath + kSep + "daten" + kSep + "reports");
  }

  bool DataFolder(TFortschritt& run) override {
    const bool main = first_folder_;
    first_folder_ = false;
    EnsureFolder(run.cOldPath);
    EnsureFolder(run.backup_root);
    if (run.Updateform.cbSich) EnsureFolder(run.cSichPath);
    run.Log("Datenordner " + run.cPath);
    run.tally.EnterFolder(run.cPath);

    files::RunMarker marker;
    // Another run or an interrupted restore holds the folder: nothing of it changes here.
    if (!TakeMarker(run, marker)) return false;
    // The slot the table pass is at; none while the backup runs.
    std::optional<size_t> slot_in_hand;
    try {
      if (run.journal.InterruptedFolder(run.cPath) < RunJournal::FolderState::Tables) {
        run.journal.SetFolder(run.cPath, RunJournal::FolderState::Backup);
      }
      if (!Backup(run) && !GoOnWithoutCompleteBackup(run)) {
        RecordRemaining(run, 0, RunTally::Result::Skipped, "keine vollständige Sicherung");
        marker.Remove();  // nothing changed here: the next run backs up afresh
        if (main) main_declined_ = true;
        return true;
      }
      run.journal.SetFolder(run.cPath, RunJournal::FolderState::Tables);
      if (!run.journal.ok()) {
        // Without its journal an interruption from here on could not be finished safely.
        const std::string reason = "das Protocol des Laufs " + std::string(kRunJournalName) +
                                   " kann nicht geschrieben werden (" + run.journal.failure() + ")";
        run.Log("Update von " + run.cPath + " abgebrochen: " + reason);
        run.Meldung("Update - Fehler",
                    "DAS PROTOKOLL DES LAUFS KANN NICHT GESCHRIEBEN WERDEN, "
                    "DER ORDNER " +
                        run.cPath + " WIRD NICHT AKTUALISIERT");
        RecordRemaining(run, 0, RunTally::Result::Skipped, reason);
        return false;
      }
      TablePass(run, lCreate_, slot_in_hand);
    } catch (const std::exception& e) {
      // A failure of the folder as a whole (see FolderWideFailure): the table in hand stays as it
      // was, the rest of the folder is not reached, and the walk goes on with the next folder.
      const std::string reason = Protocol::Reason(e);
      DropTableInHand(run);
      run.Log("Allgemeiner Fehler in " + run.cPath + " (" + reason +
              "); keine weiteren Tabellen in diesem Ordner");
      run.Meldung("Update",
                  "Allgemeiner Fehler\r\n" +
                      WithFailureCause("DAS UPDATE VON " + run.cPath + " WURDE ABGEBROCHEN", e));
      const bool announced_failed = run.tally.FailExpected(reason);
      if (slot_in_hand && !announced_failed) {
        const std::string in_hand = TablePath(run, run.aDatei[*slot_in_hand]);
        if (!run.tally.Recorded(in_hand)) {
          run.tally.Record(in_hand, RunTally::Result::Failed, reason);
        }
      }
      RecordRemaining(run, slot_in_hand ? *slot_in_hand + 1 : 0, RunTally::Result::NotReached,
                      "Allgemeiner Fehler: " + reason);
      if (main) main_failed_ = true;
      complete_ = false;  // the marker and the journal stay: the folder was left half updated
      return true;
    }
    run.tally.Settle();
    RefreshReferenceFiles(run);
    run.protocol.Flush();
    run.journal.SetFolder(run.cPath, RunJournal::FolderState::Done);
    marker.Remove();
    return true;
  }

  void WalkEnded(TFortschritt& run, const std::vector<update::ClientFolder>& not_reached) override {
    for (const update::ClientFolder& client : not_reached) {
      run.tally.EnterFolder(client.path);
      run.tally.Record(client.path, RunTally::Result::NotReached, "Ordner nicht erreicht");
    }
  }

  // The client table is packed once (exclusive), then left open shared on its first record;
  // not packed when the main folder must stay as it is or could not be updated.
  bool OpenClientTable(TFortschritt& run, xbase::Table& clients) override {
    if (!platform::FileExists(run.cMandPath + kSep + "mandant.dbf")) return false;
    if (main_declined_ || main_failed_) {
      xbase::OpenTable(clients, run.cMandPath, "mandant.dbf", false);
    } else {
      xbase::OpenPacked(clients, run.cMandPath, "mandant.dbf");
    }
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
  bool first_folder_ = true;
  bool complete_ = true;
  bool main_declined_ = false;
  bool main_failed_ = false;  // the main folder ended in a failure of the whole folder
};

// The folders of the run that the backup folder must not be or hold.
std::vector<update::RunFolder> FoldersOfRun(const TFortschritt& run, const std::string& main) {
  return {{"Datenordner", main},
          {"Filiale", run.Updateform.edFilialPfad1},
          {"Filiale", run.Updateform.edFilialPfad2}};
}

// Begins the run's journal, or takes over the one an interrupted run left. False when the
// run must not go on (another run at work, or no journal can be written).
bool BeginJournal(TFortschritt& run, const std::string& main) {
  using namespace std::chrono;
  const int64_t now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  switch (run.journal.Begin(main, update::DescribeOptions(run.Updateform), now)) {
    case RunJournal::Found::Running:
      run.Log("In " + main + " läuft bereits ein Update; nichts wird verändert");
      run.Meldung("Update - Fehler",
                  "IN " + main + " LÄUFT BEREITS EIN UPDATE, DIE DATEN WERDEN NICHT AKTUALISIERT");
      run.tally.EnterFolder(main);
      run.tally.Record(main, RunTally::Result::Skipped, "ein anderes Update läuft");
      return false;
    case RunJournal::Found::Interrupted:
      run.Log("Das Update " + run.journal.id() +
              " wurde unterbrochen; dieser Lauf führt es zu Ende");
      run.Meldung("Update", "EIN FRÜHERES UPDATE (BEGONNEN " +
                                files::LocalTimeText(run.journal.started()) +
                                ") WURDE UNTERBROCHEN UND WIRD JETZT ZU ENDE GEFÜHRT.\r\nDIE "
                                "VORHANDENE SICHERUNG BLEIBT ERHALTEN: SIE ENTHÄLT DEN STAND VOR "
                                "DEM UNTERBROCHENEN UPDATE.");
      break;
    case RunJournal::Found::None:
      break;
  }
  if (!run.journal.ok()) {
    const std::string reason = "das Protocol des Laufs " + std::string(kRunJournalName) + " in " +
                               main + " kann nicht geschrieben werden (" + run.journal.failure() +
                               ")";
    run.Log("Update abgebrochen: " + reason);
    run.Meldung("Update - Fehler", "DAS PROTOKOLL DES LAUFS KANN IN " + main +
                                       " NICHT GESCHRIEBEN WERDEN, DIE DATEN WERDEN NICHT "
                                       "AKTUALISIERT");
    run.tally.EnterFolder(main);
    run.tally.Record(main, RunTally::Result::Skipped, reason);
    return false;
  }
  return true;
}

void UpdateFolders(TFortschritt& run, bool lCreate) {
  const std::string data = platform::ResolvePath(TFortschritt::NormPfad(run.Updateform.edPath));
  const std::string main = update::EffectiveDataFolder(data);
  const std::string backup_root = update::BackupRoot(run.Updateform);
  // Refused before anything changes.
  const std::string conflict = update::BackupFolderConflict(backup_root, FoldersOfRun(run, main));
  if (!conflict.empty()) {
    const std::string reason =
        "der Sicherungsordner " + backup_root + " kann nicht genommen werden: " + conflict;
    run.Log("Update abgebrochen: " + reason + "; nichts wird verändert");
    run.Meldung("Update - Fehler", "DER SICHERUNGSORDNER " + backup_root +
                                       " KANN NICHT GENOMMEN WERDEN: " + conflict +
                                       ".\r\nBITTE WÄHLEN SIE EINEN ANDEREN SICHERUNGSORDNER. "
                                       "ES WURDE NICHTS VERÄNDERT.");
    run.tally.EnterFolder(main);
    run.tally.Record(main, RunTally::Result::Skipped, reason);
    return;
  }
  // The picture folder of the installation: beside the data folder. A relative data path
  // stays relative ("daten" puts it into ./bild, never at the top of the file system).
  EnsureFolder(PictureFolder(platform::ResolvePath(run.Updateform.edPath)));
  EnsureFolder(main);
  if (!BeginJournal(run, main)) return;
  if (run.Updateform.cbSich) {
    if (run.journal.generation().empty()) {
      run.journal.SetGeneration(files::FreeGenerationName(backup_root, run.journal.id()));
    }
    run.backup_generation = run.journal.generation();
    if (const auto previous = files::NewestComplete(backup_root, run.backup_generation)) {
      run.previous_generation = previous->name;
    }
  }
  UpdateWork work(lCreate);
  update::WalkDataFolders(run, work);
  if (!work.main_declined()) update::CleanPlaceNames(run);
  // The last table's rebuild becomes final when its table is closed.
  run.TempTable.Close();
  run.journal.PendingTableInPlace();
  if (!work.complete()) return;  // the journal stays for the run that finishes this one
  if (run.Updateform.cbSich) {
    std::vector<std::string> left;
    for (const std::string& removed :
         files::PruneGenerations(backup_root, run.backup_generation, &left)) {
      run.Log("Ältere Sicherung " + backup_root + kSep + removed + " entfernt");
    }
    for (const std::string& name : left) {
      run.Log("Ältere Sicherung " + backup_root + kSep + name +
              " konnte nicht ganz entfernt werden");
    }
  }
  run.journal.Finish();
}

}  // namespace

void TFortschritt::DateiStruUp(bool lCreate) {
  protocol.SetFile(platform::ResolvePath(NormPfad(Updateform.edPath)) + kSep + "struprot.txt");
  const char* kind = Updateform.check_only ? "Prüflauf"
                     : Updateform.lPreise  ? "Reorganisation der Glaspreislisten"
                                           : "Strukturupdate";
  Log(std::string("==== Beginn ") + kind + ": " + update::DescribeOptions(Updateform));
  if (!Updateform.start_note.empty()) Log("Start: " + Updateform.start_note);
  try {
    if (Updateform.check_only) {
      // Reports and changes nothing, not even the glass price lists.
      update::CheckRun(*this);
    } else if (Updateform.lPreise) {
      PreisReorg();
    } else {
      UpdateFolders(*this, lCreate);
    }
  } catch (const std::exception& e) {
    Log(std::string("==== Abbruch ") + kind + ": " + Protocol::Reason(e));
    throw;
  }
  if (!Updateform.check_only) {
    for (const RunTally::Entry& entry : tally.ProblemEntries()) {
      Log("Nicht aktualisiert: " + entry.table + " (" + RunTally::Describe(entry.result) +
          (entry.reason.empty() ? std::string() : ": " + entry.reason) + ")");
    }
    for (const RunTally::Entry& entry : tally.RepairedEntries()) {
      std::string what;
      for (const std::string& repair : entry.repairs) what += (what.empty() ? "" : "; ") + repair;
      Log("Repariert: " + entry.table + " (" + what + ")");
    }
    for (const RunTally::Entry& entry : tally.LossEntries()) {
      std::string what;
      for (const std::string& loss : entry.losses) what += (what.empty() ? "" : "; ") + loss;
      Log("Nicht vollständig übernommen: " + entry.table + " (" + what + ")");
    }
    Log(std::string("==== Ende ") + kind + ": " + tally.SummaryLine() + " – " + tally.EndText());
    return;
  }
  Log(std::string("==== Ende ") + kind);
}
