#include "update/restore_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/backup_contents.h"
#include "files/restore_table.h"
#include "files/run_marker.h"
#include "platform/alias.h"
#include "platform/fs.h"
#include "run/fortschritt.h"
#include "update/client_folders.h"
#include "update/folder_walk.h"
#include "update/run_setup.h"
#include "xbase/table_open.h"

namespace update {
namespace {

constexpr char kSep = platform::kSeparator;
constexpr const char* kCaption = "Rücksicherung";
constexpr size_t kShownFiles = 8;

struct PlannedTable {
  const files::BackupTable* table;
  files::TableComparison comparison;
};

struct RestoreFolder {
  std::string data, backup, old;
  bool client = false;
  files::BackupContents contents;
  std::vector<PlannedTable> tables;
  bool offered = false;
  std::string refusal;  // why the folder is not restored (a problem of the run)
};

void Report(TFortschritt& run, const std::string& line) {
  run.Protokolliere(line);
  run.view().Report(line);
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder + kSep + name;
}

// The data folders of the installation in the update's order, each with its backup folder.
class CollectFolders : public FolderWork {
 public:
  explicit CollectFolders(std::vector<RestoreFolder>& folders) : folders_(folders) {}

  void RootWithoutData(TFortschritt&) override {}

  bool DataFolder(TFortschritt& run) override {
    RestoreFolder folder;
    folder.data = run.cPath;
    folder.backup = run.cSichPath;
    folder.old = run.cOldPath;
    folder.client = !folders_.empty();
    folders_.push_back(std::move(folder));
    return true;
  }

  // Read only: a restore changes nothing but the tables of its backups.
  bool OpenClientTable(TFortschritt& run) override {
    if (!platform::FileExists(run.cMandPath + kSep + "mandant.dbf")) return false;
    xbase::OpenTable(run.MandTable, run.cMandPath, "mandant.dbf", false);
    run.MandTable.First();
    return true;
  }

  void RefusedClient(TFortschritt&, const ClientFolder& client) override {
    RestoreFolder folder;
    folder.data = client.path;
    folder.client = true;
    folder.refusal =
        client.refusal == ClientRefusal::UnmappedDrive
            ? "der Mandantenpfad „" + client.written +
                  "“ nennt ein Windows-Laufwerk ohne Eintrag in der Alias-Datei " +
                  platform::AliasFile()
            : "das Mandantenkürzel „" + client.code + "“ nennt keinen Ordner der Sicherung";
    folders_.push_back(std::move(folder));
  }

 private:
  std::vector<RestoreFolder>& folders_;
};

std::vector<RestoreFolder> Folders(TFortschritt& run) {
  std::vector<RestoreFolder> folders;
  CollectFolders work(folders);
  // Every client is looked for in its own subfolder of the backup, whatever the check box of
  // the update's backup says: a client without a code has none and is refused.
  TUpdateform& form = run.Updateform;
  const bool backup_was = form.cbSich;
  form.cbSich = true;
  try {
    WalkDataFolders(run, work);
  } catch (...) {
    form.cbSich = backup_was;
    run.MandTable.Close();
    throw;
  }
  form.cbSich = backup_was;
  run.MandTable.Close();
  return folders;
}

// The newest change among the table files of a backup without manifest, as its date.
int64_t NewestFile(const files::BackupContents& contents) {
  int64_t newest = 0;
  for (const files::BackupTable& table : contents.tables) {
    for (const auto& file : table.files) {
      if (!file) continue;
      const auto seconds = platform::ModificationSeconds(Join(contents.folder, file->name));
      if (seconds) newest = std::max(newest, *seconds);
    }
  }
  return newest;
}

std::string ListNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Reads the folder's backup, compares it with the data folder and reports what a restore would
// do there. Answers the summary line of the folder for the question.
std::string Plan(TFortschritt& run, RestoreFolder& folder) {
  using Kind = files::BackupContents::Kind;
  if (!folder.refusal.empty()) {
    const std::string line =
        "Mandant " + folder.data + ": " + folder.refusal + "; er wird nicht zurückgesichert";
    Report(run, line);
    return line;
  }
  run.SetEdDatei("Sicherung wird geprüft...");
  folder.contents = files::ReadBackupContents(folder.backup);
  const files::BackupContents& contents = folder.contents;
  if (contents.kind == Kind::None) {
    // A client without a subfolder in the backup is not part of the restore.
    Report(run, "Datenordner " + folder.data + ": keine Sicherung in " + contents.folder);
    return {};
  }
  if (contents.kind == Kind::NotOffered) {
    const files::ManifestRead& read = contents.manifest;
    folder.refusal =
        read.state == files::ManifestState::Damaged
            ? read.problem
            : "die Sicherung in " + contents.folder + " vom " +
                  files::LocalTimeText(read.manifest.written) +
                  " ist unvollständig (sie wurde abgebrochen oder nicht alle Dateien konnten "
                  "gesichert werden)";
    const std::string line =
        "Datenordner " + folder.data + ": " + folder.refusal + "; sie wird nicht zurückgesichert";
    Report(run, line);
    return line;
  }
  if (!platform::DirectoryExists(folder.data)) {
    folder.refusal = "der Datenordner " + folder.data + " existiert nicht";
    Report(run, "Datenordner " + folder.data + ": existiert nicht; er wird nicht zurückgesichert");
    return "Datenordner " + folder.data + ": existiert nicht";
  }
  folder.offered = true;
  std::vector<std::string> differing_files;
  int differing_tables = 0;
  std::vector<std::string> lines;
  for (const files::BackupTable& table : contents.tables) {
    run.ProcessMessages();
    PlannedTable planned{&table, files::CompareTable(folder.data, contents.folder, table)};
    if (!planned.comparison.damaged.empty()) {
      lines.push_back("  " + table.name + ": wird nicht zurückgesichert, die Sicherung ist " +
                      "beschädigt: " + ListNames(planned.comparison.damaged));
    } else if (!planned.comparison.differing.empty()) {
      ++differing_tables;
      lines.push_back("  " + table.name + ": weicht ab (" +
                      ListNames(planned.comparison.differing) + ")");
      for (const std::string& name : planned.comparison.differing) {
        differing_files.push_back(name);
      }
    }
    folder.tables.push_back(std::move(planned));
  }
  const bool old_backup = contents.kind == Kind::WithoutManifest;
  const std::string when =
      files::LocalTimeText(old_backup ? NewestFile(contents) : contents.manifest.manifest.written);
  std::string summary = "Datenordner " + folder.data + ": Sicherung " +
                        (old_backup ? "mit Dateien vom " : "vom ") + when + " in " +
                        contents.folder + ", " + std::to_string(contents.tables.size()) +
                        " Tabellen, davon " + std::to_string(differing_tables) + " abweichend";
  Report(run, summary);
  // The backup may have been made where the installation lay before it moved; it may also be
  // another installation's, pointed at by mistake. The user decides, warned.
  const std::string& source = contents.manifest.manifest.data_folder;
  if (!old_backup && platform::ResolvePath(source) != folder.data) {
    const std::string warning = "  ACHTUNG: Diese Sicherung wurde vom Datenordner " + source +
                                " gemacht, nicht von " + folder.data + ".";
    Report(run, warning);
    summary += "\r\n" + warning;
  }
  if (old_backup) {
    const std::string warning =
        "  ACHTUNG: Diese Sicherung ist älter als das Verzeichnis der Sicherung. Ob sie "
        "vollständig und unbeschädigt ist, kann nicht geprüft werden; zurückgesichert werden "
        "nur ganze Tabellen.";
    Report(run, warning);
    summary += "\r\n" + warning;
  }
  for (const std::string& line : lines) Report(run, line);
  if (!contents.not_restored.empty()) {
    Report(run,
           "  nicht zurückgesichert (keine ganze Tabelle): " + ListNames(contents.not_restored));
  }
  if (!differing_files.empty()) {
    std::vector<std::string> shown(
        differing_files.begin(),
        differing_files.begin() + static_cast<long>(std::min(kShownFiles, differing_files.size())));
    summary += "\r\n  abweichende Dateien: " + ListNames(shown);
    if (differing_files.size() > kShownFiles) {
      summary += " und " + std::to_string(differing_files.size() - kShownFiles) + " weitere";
    }
  }
  return summary;
}

std::string QuestionText(const std::vector<std::string>& summaries) {
  std::string text = "Die Rücksicherung setzt die Tabellen auf den Stand der Sicherung zurück:";
  for (const std::string& summary : summaries) {
    if (!summary.empty()) text += "\r\n" + summary;
  }
  return text +
         "\r\n\r\nDie jetzigen Dateien jeder zurückgesicherten Tabelle werden vorher in den "
         "Ordner alt ihres Datenordners kopiert.\r\nWährend der Rücksicherung darf niemand mit "
         "VELDRA arbeiten.\r\n\r\nWollen Sie die Rücksicherung jetzt starten?";
}

void RecordTable(TFortschritt& run, const RestoreFolder& folder, const files::BackupTable& table,
                 const files::TableRestore& done) {
  using Result = files::TableRestore::Result;
  const std::string path = Join(folder.data, table.name);
  switch (done.result) {
    case Result::Restored:
      run.tally.Record(path, RunTally::Result::Restored);
      run.Protokolliere(table.name + ": zurückgesichert, die bisherigen Dateien liegen in " +
                        folder.old);
      return;
    case Result::Equal:
      run.tally.Record(path, RunTally::Result::Unchanged);
      return;
    case Result::InUse:
      run.tally.Record(path, RunTally::Result::Skipped, "im Zugriff: " + done.reason);
      run.Protokolliere(table.name + ": im Zugriff, nicht zurückgesichert (" + done.reason + ")");
      return;
    case Result::Damaged:
      run.tally.Record(path, RunTally::Result::Skipped, "Sicherung beschädigt: " + done.reason);
      run.Meldung(kCaption, "DIE SICHERUNG DER TABELLE " + path + " IST BESCHÄDIGT:\r\n" +
                                done.reason + "\r\nDIE TABELLE WIRD NICHT ZURÜCKGESICHERT.");
      return;
    case Result::Failed:
      run.tally.Record(path, RunTally::Result::Failed, done.reason);
      run.Protokolliere(table.name + ": Rücksicherung fehlgeschlagen (" + done.reason +
                        "); die Tabelle bleibt, wie sie war");
      return;
  }
}

void RestoreFolderNow(TFortschritt& run, const RestoreFolder& folder) {
  run.cPath = folder.data;
  run.cSichPath = folder.contents.folder;
  run.cOldPath = folder.old;
  run.tally.EnterFolder(folder.data);
  run.Protokolliere("Datenordner " + folder.data + ": Rücksicherung aus " + folder.contents.folder);
  files::RunMarker marker;
  switch (marker.Take(folder.data, files::RunMarker::Purpose::Restore)) {
    case files::RunMarker::Found::Running:
      run.Protokolliere("In " + folder.data +
                        " läuft bereits ein Update; der Ordner wird nicht zurückgesichert");
      run.Meldung(kCaption, "IN " + folder.data +
                                " LÄUFT BEREITS EIN UPDATE, DER ORDNER WIRD NICHT "
                                "ZURÜCKGESICHERT");
      for (const PlannedTable& planned : folder.tables) {
        run.tally.Record(Join(folder.data, planned.table->name), RunTally::Result::Skipped,
                         "ein anderes Update läuft");
      }
      return;
    case files::RunMarker::Found::InterruptedRestore:
      run.Protokolliere("Eine frühere Rücksicherung von " + folder.data +
                        " wurde unterbrochen; sie wird jetzt abgeschlossen");
      break;
    case files::RunMarker::Found::Interrupted:
      run.Protokolliere("Ein früheres Update von " + folder.data + " wurde unterbrochen");
      break;
    case files::RunMarker::Found::None:
      break;
  }
  if (!marker.ok()) {
    run.Protokolliere("Die Markierung " + std::string(files::kRunMarkerName) + " in " +
                      folder.data + " konnte nicht geschrieben werden (" + marker.failure() + ")");
  }
  marker.EnterRestorePhase();
  run.GesPBar.SetMin(0);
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

}  // namespace

bool RestoreRun(TFortschritt& run) {
  TUpdateform& form = run.Updateform;
  run.tally.SetKind(RunTally::Kind::Restore);
  run.protokoll.SetFile(platform::ResolvePath(TFortschritt::NormPfad(form.edPath)) + kSep +
                        "struprot.txt");
  const std::string kind = form.lPruefen ? "Prüflauf der Rücksicherung" : "Rücksicherung";
  run.Protokolliere("==== Beginn " + kind + ": Datenpfad " + platform::ResolvePath(form.edPath) +
                    "; Sicherung aus " + platform::ResolvePath(form.edSichPath));
  if (form.lPruefen) Report(run, "Prüflauf: es wird nichts verändert.");

  std::vector<RestoreFolder> folders = Folders(run);
  std::vector<std::string> summaries;
  bool any_offered = false;
  bool any_differs = false;
  for (RestoreFolder& folder : folders) {
    summaries.push_back(Plan(run, folder));
    any_offered = any_offered || folder.offered;
    for (const PlannedTable& planned : folder.tables) {
      any_differs = any_differs || !planned.comparison.differing.empty();
    }
  }
  run.SetEdDatei("");

  if (form.lPruefen) {
    run.tally.SetEndText("Prüflauf der Rücksicherung beendet – es wurde nichts verändert.");
    run.Protokolliere("==== Ende " + kind);
    return true;
  }
  if (!any_offered) {
    run.Meldung(kCaption,
                "ES GIBT KEINE SICHERUNG, DIE ZURÜCKGESICHERT WERDEN KANN.\r\n"
                "Einzelheiten stehen in struprot.txt.");
    run.tally.SetEndText("Rücksicherung nicht ausgeführt – es wurde nichts verändert.");
    run.Protokolliere("==== Ende " + kind + ": keine Sicherung zum Zurücksichern");
    return false;
  }
  // With nothing to put back the run still goes through the folders: a restore that was
  // interrupted after its last table leaves its marker to be cleared.
  if (any_differs && form.Abfrage(kCaption, QuestionText(summaries)) != platform::kIdYes) {
    run.tally.SetEndText("Rücksicherung nicht ausgeführt – es wurde nichts verändert.");
    run.Protokolliere("==== Ende " + kind + ": nicht gestartet (Antwort Nein)");
    return false;
  }

  for (const RestoreFolder& folder : folders) {
    if (folder.offered) {
      RestoreFolderNow(run, folder);
    } else if (!folder.refusal.empty()) {
      run.tally.EnterFolder(folder.data);
      run.tally.Record(folder.data, RunTally::Result::Skipped, folder.refusal);
    }
  }
  for (const RunTally::Entry& entry : run.tally.ProblemEntries()) {
    run.Protokolliere("Nicht zurückgesichert: " + entry.table + " (" +
                      RunTally::Describe(entry.result) +
                      (entry.reason.empty() ? std::string() : ": " + entry.reason) + ")");
  }
  run.Protokolliere("==== Ende " + kind + ": " + run.tally.SummaryLine() + " – " +
                    run.tally.EndText());
  return true;
}

}  // namespace update
