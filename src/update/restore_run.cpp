/*
 * Carries a restore from the choice of the backup to the closing protocol line. RestoreRun picks a
 * generation, collects and plans the folders, and leaves early for a check pass, for want of a
 * usable backup, or on a No. After that each offered folder is restored under its own run marker,
 * and the result of each table goes into the run's tally. The tally decides at the end whether an
 * interrupted update counts as undone. The plan's folders stay in one vector throughout, since
 * their tables point into them.
 */
#include "update/restore_run.h"

#include <string>
#include <vector>

#include "files/backup_generations.h"
#include "files/restore_table.h"
#include "files/run_marker.h"
#include "platform/fs.h"
#include "update/fortschritt.h"
#include "update/restore_plan.h"
#include "update/run_setup.h"

namespace update {
namespace {

constexpr char kSep = platform::kSeparator;
constexpr const char* kCaption = "Rücksicherung";

std::string Join(const std::string& folder, const std::string& name) {
  return folder + kSep + name;
}

// Turns the result of one table into a tally entry under its full path and, where the user should
// know, a message. An equal table is tallied without a log line. Damage goes through Meldung
// rather than the protocol alone, because the backup itself can't be relied on for that table.
void RecordTable(TFortschritt& run, const RestoreFolder& folder, const files::BackupTable& table,
                 const files::TableRestore& done) {
  using Result = files::TableRestore::Result;
  const std::string path = Join(folder.data, table.name);
  switch (done.result) {
    case Result::Restored:
      run.tally.Record(path, RunTally::Result::Restored);
      run.Log(table.name + ": zurückgesichert, die bisherigen Dateien liegen in " + folder.old);
      return;
    case Result::Equal:
      run.tally.Record(path, RunTally::Result::Unchanged);
      return;
    case Result::InUse:
      run.tally.Record(path, RunTally::Result::Skipped, "im Zugriff: " + done.reason);
      run.Log(table.name + ": im Zugriff, nicht zurückgesichert (" + done.reason + ")");
      return;
    case Result::Damaged:
      run.tally.Record(path, RunTally::Result::Skipped, "Sicherung beschädigt: " + done.reason);
      run.Meldung(kCaption, "DIE SICHERUNG DER TABELLE " + path + " IST BESCHÄDIGT:\r\n" +
                                done.reason + "\r\nDIE TABELLE WIRD NICHT ZURÜCKGESICHERT.");
      return;
    case Result::Failed:
      run.tally.Record(path, RunTally::Result::Failed, done.reason);
      run.Log(table.name + ": Rücksicherung fehlgeschlagen (" + done.reason +
              "); die Tabelle bleibt, wie sie war");
      return;
  }
}

// Restores one offered folder. The run's path fields and the tally's folder are switched over
// first, so that what follows is booked under this folder.
void RestoreFolderNow(TFortschritt& run, const RestoreFolder& folder) {
  run.cPath = folder.data;
  run.cSichPath = folder.contents.folder;
  run.cOldPath = folder.old;
  run.tally.EnterFolder(folder.data);
  run.Log("Datenordner " + folder.data + ": Rücksicherung aus " + folder.contents.folder);
  // Taken before the first table is touched; the answer tells whether another run is at work here
  // or an earlier one broke off.
  files::RunMarker marker;
  switch (marker.Take(folder.data, files::RunMarker::Purpose::Restore)) {
    case files::RunMarker::Found::Running:
      run.Log("In " + folder.data +
              " läuft bereits ein Update; der Ordner wird nicht zurückgesichert");
      run.Meldung(kCaption, "IN " + folder.data +
                                " LÄUFT BEREITS EIN UPDATE, DER ORDNER WIRD NICHT "
                                "ZURÜCKGESICHERT");
      // The loop that normally records the tables is not reached on this path, so each one is
      // entered as skipped here and the run ends with problems instead of looking complete.
      for (const PlannedTable& planned : folder.tables) {
        run.tally.Record(Join(folder.data, planned.table->name), RunTally::Result::Skipped,
                         "ein anderes Update läuft");
      }
      return;
    // An interrupted restore needs no special treatment: the plan compared the files afresh, so
    // tables already put back show up as equal and the rest still differ.
    case files::RunMarker::Found::InterruptedRestore:
      run.Log("Eine frühere Rücksicherung von " + folder.data +
              " wurde unterbrochen; sie wird jetzt abgeschlossen");
      break;
    case files::RunMarker::Found::Interrupted:
      run.Log("Ein früheres Update von " + folder.data + " wurde unterbrochen");
      break;
    case files::RunMarker::Found::None:
      break;
  }
  // A marker that can't be written is logged but does not stop the restore.
  if (!marker.ok()) {
    run.Log("Die Markierung " + std::string(files::kRunMarkerName) + " in " + folder.data +
            " konnte nicht geschrieben werden (" + marker.failure() + ")");
  }
  marker.EnterRestorePhase();
  run.GesPBar.SetMin(0);
  // One step per planned table, equal and damaged ones included: with 12 tables the bar runs from
  // 0 to 12. The step is taken before the table is worked on.
  run.GesPBar.SetMax(static_cast<int>(folder.tables.size()));
  run.GesPBar.SetStep(1);
  run.GesPBar.SetPosition(0);
  for (const PlannedTable& planned : folder.tables) {
    run.GesPBar.StepIt();
    run.SetEdDatei(planned.table->name);
    run.ProcessMessages();
    RecordTable(
        run, folder, *planned.table,
        files::RestoreTable(run, folder.data, folder.contents.folder, folder.old, *planned.table));
  }
  run.tally.Settle();
  // The restore went through the folder: every table is whole, from the backup or as it was,
  // and each one left behind is reported. An update may start here again.
  marker.Remove();
}

// Which backup a restore takes: the backup folder given, when it holds a backup itself (a
// generation picked by hand, or a backup made before generations); else the newest generation
// in it whose main folder's backup is complete (the restore point of the last run that made
// one); else the newest generation, which the plan then reports as not restorable.
void ChooseGeneration(TFortschritt& run) {
  const std::string root = BackupRoot(run.Updateform);
  // Empty means that the backup folder given is itself the backup; a name is set below only when a
  // generation is chosen.
  run.backup_generation.clear();
  const std::vector<files::Generation> generations = files::ListGenerations(root);
  if (!generations.empty()) {
    Report(run, "Sicherungen in " + root + " (die neueste zuletzt):");
    for (const files::Generation& generation : generations) {
      Report(run, "  " + generation.name + ": " +
                      (generation.written != 0 ? "vom " + files::LocalTimeText(generation.written)
                                               : std::string("ohne Zeitpunkt")) +
                      (generation.complete ? ", vollständig" : ", unvollständig"));
    }
  }
  // A damaged manifest also counts as a backup here, so the plan reports the damage instead of
  // quietly turning to a generation.
  if (files::ReadBackupManifest(root).state != files::ManifestState::Missing ||
      generations.empty()) {
    return;  // the folder given is the backup
  }
  // The newest generation is the fallback. The loop then overwrites it with each one whose main
  // folder is complete, so the last match wins: for complete, complete, incomplete in order of
  // age, the second is taken. This relies on the list running from oldest to newest.
  const files::Generation* chosen = &generations.back();
  for (const files::Generation& generation : generations) {
    if (generation.main_complete) chosen = &generation;
  }
  run.backup_generation = chosen->name;
  Report(run, "Zurückgesichert wird die Sicherung " + chosen->name +
                  " (eine andere: ihren Ordner als Sicherungspfad angeben)");
}

}  // namespace

// The answer becomes the window's outcome: false makes FormActivate mark the run as declined,
// while true leaves the verdict to the tally.
bool RestoreRun(TFortschritt& run) {
  TUpdateform& form = run.Updateform;
  run.tally.SetKind(RunTally::Kind::Restore);
  // The protocol file is set before the first Log call, so that the opening line already lands in
  // struprot.txt below the data path.
  run.protocol.SetFile(platform::ResolvePath(TFortschritt::NormPfad(form.edPath)) + kSep +
                       "struprot.txt");
  const std::string kind = form.check_only ? "Prüflauf der Rücksicherung" : "Rücksicherung";
  run.Log("==== Beginn " + kind + ": Datenpfad " + platform::ResolvePath(form.edPath) +
          "; Sicherung aus " + platform::ResolvePath(form.edSichPath));
  if (form.check_only) Report(run, "Prüflauf: es wird nichts verändert.");

  // The generation has to be settled before the folders are collected, as their backup paths are
  // noted during that walk.
  ChooseGeneration(run);
  std::vector<RestoreFolder> folders = CollectRestoreFolders(run);
  std::vector<std::string> summaries;
  bool any_offered = false;
  bool any_differs = false;
  // Planned by reference: PlanFolder writes into the entries that the restore loop reads later,
  // and a copy would leave the table pointers aimed at the wrong contents.
  for (RestoreFolder& folder : folders) {
    summaries.push_back(PlanFolder(run, folder));
    any_offered = any_offered || folder.offered;
    for (const PlannedTable& planned : folder.tables) {
      any_differs = any_differs || !planned.comparison.differing.empty();
    }
  }
  run.SetEdDatei("");

  // A check pass ends here, before the question and before any marker is taken. It answers true
  // because it did what was asked.
  if (form.check_only) {
    run.tally.SetEndText("Prüflauf der Rücksicherung beendet – es wurde nichts verändert.");
    run.Log("==== Ende " + kind);
    return true;
  }
  if (!any_offered) {
    run.Meldung(kCaption,
                "ES GIBT KEINE SICHERUNG, DIE ZURÜCKGESICHERT WERDEN KANN.\r\n"
                "Einzelheiten stehen in struprot.txt.");
    run.tally.SetEndText("Rücksicherung nicht ausgeführt – es wurde nichts verändert.");
    run.Log("==== Ende " + kind + ": keine Sicherung zum Zurücksichern");
    return false;
  }
  // With nothing to put back the run still goes through the folders: a restore that was
  // interrupted after its last table leaves its marker to be cleared.
  if (any_differs && form.Abfrage(kCaption, RestoreQuestion(summaries)) != platform::kIdYes) {
    run.tally.SetEndText("Rücksicherung nicht ausgeführt – es wurde nichts verändert.");
    run.Log("==== Ende " + kind + ": nicht gestartet (Antwort Nein)");
    return false;
  }

  for (const RestoreFolder& folder : folders) {
    if (folder.offered) {
      RestoreFolderNow(run, folder);
    } else if (!folder.refusal.empty()) {
      // A refused folder has no planned tables, so the folder path itself stands in the tally as
      // one skipped entry with the reason.
      run.tally.EnterFolder(folder.data);
      run.tally.Record(folder.data, RunTally::Result::Skipped, folder.refusal);
    }
  }
  // Every folder is back at its backup: an update that was interrupted before is undone, and
  // the next one begins afresh (with a backup of its own).
  if (run.tally.Problems() == 0 && !folders.empty() && RunJournal::Abandon(folders.front().data)) {
    run.Log("Das unterbrochene Update ist durch die Rücksicherung aufgehoben");
  }
  // Gathers the problems of all folders once more at the end of the protocol, so that nobody has
  // to search the folder sections for them.
  for (const RunTally::Entry& entry : run.tally.ProblemEntries()) {
    run.Log("Nicht zurückgesichert: " + entry.table + " (" + RunTally::Describe(entry.result) +
            (entry.reason.empty() ? std::string() : ": " + entry.reason) + ")");
  }
  run.Log("==== Ende " + kind + ": " + run.tally.SummaryLine() + " – " + run.tally.EndText());
  return true;
}

}  // namespace update
