/*
 * Works out what a restore would do before any table is touched. A folder walk first collects one
 * RestoreFolder per data folder, refused clients included. PlanFolder then fills each entry in
 * place: it reads the backup, compares it table by table and leaves either offered or refusal set,
 * or neither when there is no backup. Its summary lines go into the question put to the user.
 * Collecting has to be finished before planning starts, because the planned tables point into
 * their folder's contents.
 */
#include "update/restore_plan.h"

#include <algorithm>

#include "platform/alias.h"
#include "platform/fs.h"
#include "update/client_folders.h"
#include "update/folder_walk.h"
#include "update/fortschritt.h"
#include "xbase/table_open.h"

namespace update {
namespace {

constexpr char kSep = platform::kSeparator;
constexpr size_t kShownFiles = 8;

std::string Join(const std::string& folder, const std::string& name) {
  return folder + kSep + name;
}

// The walk's callbacks, which note each folder in the caller's list instead of updating it. The
// list is held by reference and must outlive this object.
class CollectFolders : public FolderWork {
 public:
  explicit CollectFolders(std::vector<RestoreFolder>& folders) : folders_(folders) {}

  void RootWithoutData(TFortschritt&) override {}

  bool DataFolder(TFortschritt& run) override {
    RestoreFolder folder;
    // The walk reuses the run's three path fields from folder to folder, so their present values
    // are copied here.
    folder.data = run.cPath;
    folder.backup = run.cSichPath;
    folder.old = run.cOldPath;
    // The first folder noted counts as the main one; whatever follows an existing entry is a
    // client.
    folder.client = !folders_.empty();
    folders_.push_back(std::move(folder));
    return true;
  }

  // Read only: a restore changes nothing but the tables of its backups.
  bool OpenClientTable(TFortschritt& run, xbase::Table& clients) override {
    // Without mandant.dbf there are no clients to open, and the list stays at the main folder.
    if (!platform::FileExists(run.cMandPath + kSep + "mandant.dbf")) return false;
    xbase::OpenTable(clients, run.cMandPath, "mandant.dbf", false);
    clients.First();
    return true;
  }

  // A refused client still gets an entry, so that it shows up in the report and in the tally. Its
  // backup and old paths stay empty; PlanFolder sees the refusal first and never reads a backup
  // for it.
  void RefusedClient(TFortschritt&, const ClientFolder& client) override {
    RestoreFolder folder;
    folder.data = client.path;
    folder.client = true;
    folder.refusal =
        client.refusal == ClientRefusal::Overlap ? client.overlap
        : client.refusal == ClientRefusal::UnmappedDrive
            ? "der Mandantenpfad „" + client.written +
                  "“ nennt ein Windows-Laufwerk ohne Eintrag in der Alias-Datei " +
                  platform::AliasFile()
            : "das Mandantenkürzel „" + client.code + "“ nennt keinen Ordner der Sicherung";
    folders_.push_back(std::move(folder));
  }

 private:
  std::vector<RestoreFolder>& folders_;
};

// Dates a backup that has no manifest by the latest modification time among its table files. Empty
// slots and files whose time can't be read are passed over; with none left the answer is 0.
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

}  // namespace

std::vector<RestoreFolder> CollectRestoreFolders(TFortschritt& run) {
  std::vector<RestoreFolder> folders;
  // The walk writes through this reference into the local list, which is returned once the walk is
  // over.
  CollectFolders work(folders);
  // Every client is looked for in its own subfolder of the backup, whatever the check box of
  // the update's backup says: a client without a code has none and is refused.
  TUpdateform& form = run.Updateform;
  const bool backup_was = form.cbSich;
  form.cbSich = true;
  try {
    WalkDataFolders(run, work);
  } catch (...) {
    // The check box belongs to the form, so it is put back on the failure path too before the
    // exception travels on.
    form.cbSich = backup_was;
    throw;
  }
  form.cbSich = backup_was;
  return folders;
}

// The newest change among the table files of a backup without manifest, as its date.
// Reads the folder's backup, compares it with the data folder and reports what a restore would
// do there. Answers the summary line of the folder for the question.
std::string PlanFolder(TFortschritt& run, RestoreFolder& folder) {
  using Kind = files::BackupContents::Kind;
  // Refusals from the walk come first, since such an entry has no backup path to read.
  if (!folder.refusal.empty()) {
    const std::string line =
        "Mandant " + folder.data + ": " + folder.refusal + "; er wird nicht zurückgesichert";
    Report(run, line);
    return line;
  }
  run.SetEdDatei("Sicherung wird geprüft...");
  // The contents are stored in the folder itself: the planned tables point into them, and the
  // restore later takes the backup folder from them.
  folder.contents = files::ReadBackupContents(folder.backup);
  const files::BackupContents& contents = folder.contents;
  if (contents.kind == Kind::None) {
    // A client without a subfolder in the backup is not part of the restore.
    Report(run, "Datenordner " + folder.data + ": keine Sicherung in " + contents.folder);
    // Neither offered nor refusal is set here, so RestoreRun passes the folder by without a tally
    // entry, and the empty answer is left out of the question.
    return {};
  }
  // A backup that exists but can't be used becomes a refusal, which the run counts as a problem. A
  // damaged manifest brings its own explanation; otherwise the text gives the time of the
  // incomplete backup.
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
  // The data folder must already be there; a restore does not create it.
  if (!platform::DirectoryExists(folder.data)) {
    folder.refusal = "der Datenordner " + folder.data + " existiert nicht";
    Report(run, "Datenordner " + folder.data + ": existiert nicht; er wird nicht zurückgesichert");
    return "Datenordner " + folder.data + ": existiert nicht";
  }
  // Offered means that the restore goes through this folder, even if no table differs or some turn
  // out to be damaged.
  folder.offered = true;
  std::vector<std::string> differing_files;
  int differing_tables = 0;
  std::vector<std::string> lines;
  for (const files::BackupTable& table : contents.tables) {
    run.ProcessMessages();
    // The pointer refers to an element of folder.contents.tables. It stays valid as long as that
    // vector is neither changed nor copied along with its folder.
    PlannedTable planned{&table, files::CompareTable(folder.data, contents.folder, table)};
    // Damage outranks difference: a table with both is reported as damaged and is not counted
    // among the differing ones.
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
    // Equal and damaged tables are kept as well, so that the restore gives each of them a result
    // in the tally.
    folder.tables.push_back(std::move(planned));
  }
  const bool old_backup = contents.kind == Kind::WithoutManifest;
  const std::string when =
      files::LocalTimeText(old_backup ? NewestFile(contents) : contents.manifest.manifest.written);
  std::string summary = "Datenordner " + folder.data + ": Sicherung " +
                        (old_backup ? "mit Dateien vom " : "vom ") + when + " in " +
                        contents.folder + ", " + std::to_string(contents.tables.size()) +
                        " Tabellen, davon " + std::to_string(differing_tables) + " abweichend";
  // The bare summary is reported before the warnings are appended. They are reported one by one
  // below, while the returned text carries them along for the question.
  Report(run, summary);
  // The backup may have been made where the installation lay before it moved; it may also be
  // another installation's, pointed at by mistake. The user decides, warned.
  const std::string& source = contents.manifest.manifest.data_folder;
  // Without a manifest there is no recorded source folder to compare, so this check is limited to
  // backups that have one.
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
  // The table lines were held back until now because the summary above them needs the finished
  // count of differing tables.
  for (const std::string& line : lines) Report(run, line);
  if (!contents.not_restored.empty()) {
    Report(run,
           "  nicht zurückgesichert (keine ganze Tabelle): " + ListNames(contents.not_restored));
  }
  if (!differing_files.empty()) {
    // Keeps the question short: with 11 differing files it names the first 8 and adds "und 3
    // weitere"; with 8 or fewer it names them all. The report above lists the names in full.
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

// Joins the summaries in folder order and skips the empty ones, which stand for folders without a
// backup.
std::string RestoreQuestion(const std::vector<std::string>& summaries) {
  std::string text = "Die Rücksicherung setzt die Tabellen auf den Stand der Sicherung zurück:";
  for (const std::string& summary : summaries) {
    if (!summary.empty()) text += "\r\n" + summary;
  }
  return text +
         "\r\n\r\nDie jetzigen Dateien jeder zurückgesicherten Tabelle werden vorher in den "
         "Ordner alt ihres Datenordners kopiert.\r\nWährend der Rücksicherung darf niemand mit "
         "VELDRA arbeiten.\r\n\r\nWollen Sie die Rücksicherung jetzt starten?";
}

void Report(TFortschritt& run, const std::string& line) {
  run.Log(line);
  run.view().Report(line);
}

}  // namespace update
