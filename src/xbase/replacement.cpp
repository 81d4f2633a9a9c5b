// Crash rules of a whole-file replacement of table T (files T.dbf, T.smt, T.nsx, T.lfn).
//
//  1. The new version is written under temporary names T.dbf.new, T.smt.new, T.nsx.new,
//     T.lfn.new (only those that change). The new data file is created first and locked at
//     once; the old data file is locked too. A crash here leaves the old files untouched plus
//     some *.new files and no journal: the next open removes the *.new files (rule 6) and the
//     table is the old one.
//  2. Commit flushes every new file to disk (fsync).
//     Then the old data file's lock is released and each file to be replaced or removed is
//     checked: one that another program holds open (Windows cannot rename over it) ends the
//     commit as "in use" before anything changed.
//  3. The journal is written to T.replace.tmp: one line per file to put in place ("R", new
//     name, final name) or to remove ("D", final name), and a CRC-32 line; then it is flushed,
//     renamed to T.replace and the folder is flushed. The rename is the commit point: before
//     it the old version is the table (a crash leaves *.new files and perhaps T.replace.tmp,
//     both removed by rule 6); after it the new version is the table.
//  4. Each "R" file is renamed over its final name, each "D" file is removed; the folder is
//     flushed. A crash in between leaves some files renamed and others not; the journal is
//     still there, so rule 5 finishes the job. Renaming is repeatable: a new file that is no
//     longer there was renamed already.
//  5. T.replace is removed and the folder is flushed; then the locks are released. A crash
//     before the removal makes the next open run step 4 again (harmless) and remove it.
//  6. Every open (and every creation) of T first looks for these files. It takes the locks
//     that a live replacement would hold (old and new data file, exclusive, not waiting); when
//     one of them is held, the table is in use (ErrorKind::InUse). With T.replace present it
//     runs steps 4 and 5; otherwise it removes T.replace.tmp and the temporary files. A
//     damaged T.replace (bad CRC or syntax) is reported as corrupt, never guessed at.
//
//  7. A table new to its folder (no file of the set exists under its final name, and the data
//     file is among the new files) has no old version to protect, so it needs no journal:
//     a. every new file is flushed (fsync), as in rule 2;
//     b. the new files other than the data file (T.smt, T.nsx, T.lfn) are renamed to their
//        final names and the folder is flushed;
//     c. T.dbf.new is renamed to T.dbf, the commit point, and the folder is flushed.
//     A table is there when its data file is, and by b. its other files are on disk before it.
//     A crash before c. leaves no T.dbf: no table. The next open or creation removes the
//     *.new files (rule 6); a companion already renamed (a half-renamed set) names no table
//     and makes the set no longer new, so the next creation goes through rules 1 to 5 and
//     replaces or removes it. A failure before c. renames the companions back, so that the
//     replacement stays pending as it was.
//     Flushes of a created table: one per file it has (data file always; memo file, index and
//     long names when the table has them) and two of the folder (one when the data file is
//     its only file) — against rules 1 to 5: one per file, the journal and three of the folder.
//
// At every moment the table on disk is therefore either its old version or, once T.replace
// exists, its complete new version; a table new to its folder is either absent or complete.
#include "xbase/replacement.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "base/crc32.h"
#include "platform/system_error.h"
#include "xbase/error.h"

namespace xbase {

namespace {

ReplacementStepHook g_step_hook = nullptr;

constexpr const char* kJournalMagic = "VLUP-REPLACE 1";
constexpr const char* kTempSuffixes[] = {".new", ".pack"};

[[noreturn]] void IoFailed(const std::string& what, int error) {
  throw Error(ErrorKind::Io, what + " (" + platform::SystemErrorText(error) + ").", error);
}

std::string NameOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

void SyncFolderOrThrow(const std::string& folder) {
  int error = 0;
  if (!platform::SyncFolder(folder, &error))
    IoFailed("Ordner " + folder + " nicht sicherbar", error);
}

void SyncFileOrThrow(const std::string& path) {
  platform::File file;
  if (!file.Open(path, platform::OpenMode::ReadOnly) || !file.Sync()) {
    IoFailed("Datei " + path + " kann nicht auf die Platte geschrieben werden", file.error());
  }
}

struct JournalEntry {
  bool replace = false;  // else remove
  std::string new_name;
  std::string final_name;
};

std::string Hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08x", v);
  return buffer;
}

std::string BuildJournal(const std::vector<JournalEntry>& entries) {
  std::string body = std::string(kJournalMagic) + "\n";
  for (const JournalEntry& e : entries) {
    body +=
        e.replace ? "R\t" + e.new_name + "\t" + e.final_name + "\n" : "D\t" + e.final_name + "\n";
  }
  const uint32_t crc = base::Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  return body + "END\t" + Hex(crc) + "\n";
}

std::vector<JournalEntry> ParseJournal(const std::string& text, const std::string& path) {
  auto damaged = [&](const std::string& what) {
    throw Error(ErrorKind::Corrupt, "Ersetzungsprotokoll " + path + " ist beschädigt: " + what +
                                        ". Die Tabelle wird nicht geöffnet.");
  };
  const size_t end = text.rfind("END\t");
  if (end == std::string::npos || text.size() != end + 4 + 8 + 1 || text.back() != '\n') {
    damaged("Abschlusszeile fehlt");
  }
  const std::string body = text.substr(0, end);
  const uint32_t crc = base::Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  if (text.substr(end + 4, 8) != Hex(crc)) damaged("Prüfsumme falsch");
  std::istringstream lines(body);
  std::string line;
  if (!std::getline(lines, line) || line != kJournalMagic) damaged("falsche Kennung");
  std::vector<JournalEntry> entries;
  while (std::getline(lines, line)) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
      const size_t tab = line.find('\t', start);
      parts.push_back(
          line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    JournalEntry e;
    if (parts.size() == 3 && parts[0] == "R") {
      e.replace = true;
      e.new_name = parts[1];
      e.final_name = parts[2];
    } else if (parts.size() == 2 && parts[0] == "D") {
      e.final_name = parts[1];
    } else {
      damaged("unbekannte Zeile");
    }
    for (const std::string* name : {&e.new_name, &e.final_name}) {
      if (name->find('/') != std::string::npos || *name == "." || *name == "..") {
        damaged("unzulässiger Dateiname");
      }
    }
    if (e.final_name.empty() || (e.replace && e.new_name.empty())) damaged("leerer Dateiname");
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string ReadWholeFile(const std::string& path) {
  platform::File file;
  uint64_t size = 0;
  if (!file.Open(path, platform::OpenMode::ReadOnly) || !file.Size(&size)) {
    IoFailed("Datei " + path + " nicht lesbar", file.error());
  }
  if (size > 1024 * 1024) {
    throw Error(ErrorKind::Corrupt, "Ersetzungsprotokoll " + path + " ist beschädigt: zu groß.");
  }
  std::string text(static_cast<size_t>(size), '\0');
  size_t got = 0;
  if (!file.ReadAt(0, text.data(), text.size(), &got)) {
    IoFailed("Datei " + path + " nicht lesbar", file.error());
  }
  text.resize(got);
  return text;
}

// Step 4 and 5 of the rules; repeatable.
void ApplyJournal(const std::string& folder, const std::vector<JournalEntry>& entries,
                  const std::string& journal_path) {
  bool first = true;
  for (const JournalEntry& e : entries) {
    const std::string final_path = folder + "/" + e.final_name;
    int error = 0;
    if (e.replace) {
      const std::string new_path = folder + "/" + e.new_name;
      if (platform::RegularFileExists(new_path) &&
          !platform::RenameReplacing(new_path, final_path, &error)) {
        IoFailed("Neue Datei " + new_path + " kann nicht an ihren Platz gebracht werden", error);
      }
      if (first) ReportReplacementStep(ReplacementStep::FirstFileRenamed);
      first = false;
    } else if (!platform::RemoveFileIfExists(final_path, &error)) {
      IoFailed("Alte Datei " + final_path + " kann nicht entfernt werden", error);
    }
  }
  SyncFolderOrThrow(folder);
  ReportReplacementStep(ReplacementStep::AllFilesApplied);
  int error = 0;
  if (!platform::RemoveFileIfExists(journal_path, &error)) {
    IoFailed("Ersetzungsprotokoll " + journal_path + " kann nicht entfernt werden", error);
  }
  SyncFolderOrThrow(folder);
  ReportReplacementStep(ReplacementStep::JournalRemoved);
}

// Opens `path` and takes an exclusive lock without waiting; an empty File when there is no
// such file. InUse when another open holds a lock on it.
platform::File LockIfPresent(const std::string& path, const std::string& table) {
  platform::File file;
  if (!platform::RegularFileExists(path)) return file;
  if (!file.Open(path, platform::OpenMode::ReadOnly)) {
    if (file.error() == EBUSY) {  // Windows: opened elsewhere without sharing
      throw Error(ErrorKind::InUse,
                  "Die Tabelle " + table + " wird gerade von einem anderen Programm verwendet.");
    }
    IoFailed("Datei " + path + " nicht zu öffnen", file.error());
  }
  switch (file.Lock(true)) {
    case platform::LockResult::Locked:
      return file;
    case platform::LockResult::Busy:
      throw Error(ErrorKind::InUse,
                  "Die Tabelle " + table + " wird gerade von einem anderen Programm verwendet.");
    case platform::LockResult::Failed:
      break;
  }
  IoFailed("Datei " + path + " kann nicht gesperrt werden", file.error());
}

}  // namespace

void SetReplacementStepHook(ReplacementStepHook hook) {
  g_step_hook = hook;
}

void ReportReplacementStep(ReplacementStep step) {
  if (g_step_hook) g_step_hook(step);
}

Replacement::Replacement(const TableFiles& files) : files_(files) {
  if (!files_.link_problem().empty()) {
    throw Error(ErrorKind::Usage,
                "Die Tabelle " + files_.LinkPath(FileKind::Data) +
                    " kann nicht sicher ersetzt werden: " + files_.link_problem() + ".");
  }
}

Replacement::~Replacement() {
  ReleaseLocks();
}

void Replacement::ReleaseLocks() {
  old_lock_.Close();
  new_lock_.Close();
}

void Replacement::LockOldTable() {
  old_lock_ = LockIfPresent(files_.Path(FileKind::Data), files_.DisplayName());
}

void Replacement::AdoptOldTableLock(platform::File locked) {
  old_lock_ = std::move(locked);
}

void Replacement::ReplaceNewDataLock(platform::File locked) {
  new_lock_ = std::move(locked);
}

platform::File Replacement::CreateNewFile(FileKind kind) {
  const std::string path = NewPath(kind);
  platform::File file;
  if (!file.Open(path, platform::OpenMode::CreateNew)) {
    IoFailed("Neue Datei " + path + " kann nicht angelegt werden", file.error());
  }
  if (kind == FileKind::Data) {
    platform::File lock;
    if (!lock.Open(path, platform::OpenMode::ReadOnly) ||
        lock.Lock(true) != platform::LockResult::Locked) {
      IoFailed("Neue Datei " + path + " kann nicht gesperrt werden", lock.error());
    }
    new_lock_ = std::move(lock);
  }
  SetAction(kind, Action::Replace);
  return file;
}

bool Replacement::NewToFolder() const {
  if (files_.linked() || action(FileKind::Data) != Action::Replace) return false;
  for (FileKind kind : kAllFileKinds) {
    if (platform::RegularFileExists(files_.Path(kind))) return false;
  }
  return true;
}

// Rule 7.
void Replacement::CommitNewTable() {
  const std::string folder = files_.folder();
  std::vector<FileKind> companions;
  for (FileKind kind : kAllFileKinds) {
    if (action(kind) != Action::Replace) continue;
    SyncFileOrThrow(NewPath(kind));
    if (kind != FileKind::Data) companions.push_back(kind);
  }
  old_lock_.Close();

  std::vector<FileKind> renamed;
  try {
    for (FileKind kind : companions) {
      int error = 0;
      if (!platform::RenameReplacing(NewPath(kind), files_.Path(kind), &error)) {
        IoFailed("Neue Datei " + NewPath(kind) + " kann nicht an ihren Platz gebracht werden",
                 error);
      }
      renamed.push_back(kind);
      if (renamed.size() == 1) ReportReplacementStep(ReplacementStep::FirstFileRenamed);
    }
    if (!companions.empty()) SyncFolderOrThrow(folder);
    ReportReplacementStep(ReplacementStep::CompanionsInPlace);
    int error = 0;
    if (!platform::RenameReplacing(NewPath(FileKind::Data), files_.Path(FileKind::Data), &error)) {
      IoFailed(
          "Neue Datei " + NewPath(FileKind::Data) + " kann nicht an ihren Platz gebracht werden",
          error);
    }
  } catch (...) {
    // No data file, no table: the companions go back to their temporary names, so that the
    // replacement is pending as before (a retry or Discard finds them there).
    for (FileKind kind : renamed) {
      platform::RenameReplacing(files_.Path(kind), NewPath(kind), nullptr);
    }
    throw;
  }
  // From here on the new table is there, whatever happens.
  journal_written_ = true;
  try {
    SyncFolderOrThrow(folder);
  } catch (...) {
    ReleaseLocks();
    throw;
  }
  ReportReplacementStep(ReplacementStep::AllFilesApplied);
  ReleaseLocks();
}

void Replacement::Commit() {
  if (NewToFolder()) {
    CommitNewTable();
    return;
  }
  const std::string folder = files_.folder();
  std::vector<JournalEntry> entries;
  for (FileKind kind : kAllFileKinds) {
    const Action a = action(kind);
    if (a == Action::Replace) {
      SyncFileOrThrow(NewPath(kind));
      entries.push_back({true, NameOf(NewPath(kind)), files_.FileName(kind)});
    } else if (a == Action::Remove && platform::RegularFileExists(files_.Path(kind))) {
      entries.push_back({false, std::string(), files_.FileName(kind)});
    }
  }

  // Windows renames over no file that a program has open, ours included. The old data file's
  // lock is given up here (the new data file's lock keeps every other updater out: see rule
  // 6), and every file of the set is checked before the journal is written, so that a file
  // that another program holds open leaves the whole set as it was.
  old_lock_.Close();
  for (const JournalEntry& e : entries) {
    const std::string final_path = folder + "/" + e.final_name;
    int error = 0;
    if (platform::CanReplaceFile(final_path, &error)) continue;
    if (error == EBUSY) {
      throw Error(ErrorKind::InUse, "Die Tabelle " + files_.DisplayName() +
                                        " wird gerade von einem anderen Programm verwendet.");
    }
    IoFailed("Datei " + final_path + " kann nicht ersetzt werden", error);
  }

  // A linked table: a file that comes new gets its link beside the data file's link before the
  // commit point (until then it points to nothing, which reads as no file).
  if (files_.linked()) {
    for (FileKind kind : kAllFileKinds) {
      const std::string& link = files_.LinkPath(kind);
      std::error_code ec;
      if (action(kind) != Action::Replace ||
          std::filesystem::exists(std::filesystem::symlink_status(link, ec))) {
        continue;
      }
      int error = 0;
      if (!platform::CurrentFileSystem().SymbolicLink(files_.Path(kind), link, &error)) {
        IoFailed("Verweis " + link + " kann nicht angelegt werden", error);
      }
    }
    SyncFolderOrThrow(
        files_.LinkPath(FileKind::Data).substr(0, files_.LinkPath(FileKind::Data).rfind('/')));
  }

  const std::string journal = BuildJournal(entries);
  const std::string temp_path = files_.JournalTempPath();
  const std::string journal_path = files_.JournalPath();
  int error = 0;
  if (!platform::RemoveFileIfExists(temp_path, &error)) {
    IoFailed("Datei " + temp_path + " kann nicht entfernt werden", error);
  }
  {
    platform::File out;
    if (!out.Open(temp_path, platform::OpenMode::CreateNew) ||
        !out.WriteAt(0, journal.data(), journal.size()) || !out.Sync()) {
      const int e = out.error();
      out.Close();
      platform::RemoveFileIfExists(temp_path, nullptr);
      IoFailed("Ersetzungsprotokoll " + temp_path + " nicht schreibbar", e);
    }
  }
  if (!platform::RenameReplacing(temp_path, journal_path, &error)) {
    platform::RemoveFileIfExists(temp_path, nullptr);
    IoFailed("Ersetzungsprotokoll " + journal_path + " nicht schreibbar", error);
  }
  // From here on the new version is the table, whatever happens.
  journal_written_ = true;
  try {
    SyncFolderOrThrow(folder);
    ReportReplacementStep(ReplacementStep::JournalWritten);
    ApplyJournal(folder, entries, journal_path);
    // The links of files that are gone would point to nothing; they go too.
    if (files_.linked()) {
      for (const JournalEntry& entry : entries) {
        if (entry.replace) continue;
        for (FileKind kind : kAllFileKinds) {
          std::error_code ec;
          if (files_.FileName(kind) == entry.final_name &&
              std::filesystem::is_symlink(files_.LinkPath(kind), ec)) {
            platform::RemoveFileIfExists(files_.LinkPath(kind), nullptr);
          }
        }
      }
    }
  } catch (...) {
    ReleaseLocks();
    throw;
  }
  ReleaseLocks();
}

void Replacement::Discard() {
  for (FileKind kind : kAllFileKinds) {
    for (const char* suffix : kTempSuffixes) {
      platform::RemoveFileIfExists(files_.TempPath(kind, suffix), nullptr);
    }
  }
  platform::RemoveFileIfExists(files_.JournalTempPath(), nullptr);
  platform::SyncFolder(files_.folder(), nullptr);
  ReleaseLocks();
}

void Replacement::Recover(const TableFiles& files) {
  const std::string journal_path = files.JournalPath();
  const std::string journal_temp = files.JournalTempPath();
  const bool has_journal = platform::RegularFileExists(journal_path);
  bool has_leftovers = has_journal || platform::RegularFileExists(journal_temp);
  for (FileKind kind : kAllFileKinds) {
    for (const char* suffix : kTempSuffixes) {
      if (!has_leftovers && platform::RegularFileExists(files.TempPath(kind, suffix))) {
        has_leftovers = true;
      }
    }
  }
  if (!has_leftovers) return;

  // A live replacement holds both locks; a crashed one holds none.
  platform::File old_lock = LockIfPresent(files.Path(FileKind::Data), files.DisplayName());
  platform::File new_lock =
      LockIfPresent(files.TempPath(FileKind::Data, ".new"), files.DisplayName());
  if (has_journal) {
    // As in Commit: Windows renames over no file that is open, ours included, so the old data
    // file's lock goes before the new data file is renamed over it; the new data file's lock
    // keeps every other updater out meanwhile. Without a new data file (renamed already, or
    // not replaced) nothing is renamed over the old one, and its lock stays.
    if (new_lock.IsOpen()) old_lock.Close();
    ApplyJournal(files.folder(), ParseJournal(ReadWholeFile(journal_path), journal_path),
                 journal_path);
  }
  for (FileKind kind : kAllFileKinds) {
    for (const char* suffix : kTempSuffixes) {
      int error = 0;
      if (!platform::RemoveFileIfExists(files.TempPath(kind, suffix), &error)) {
        IoFailed("Übrig gebliebene Datei " + files.TempPath(kind, suffix) +
                     " kann nicht entfernt werden",
                 error);
      }
    }
  }
  platform::RemoveFileIfExists(journal_temp, nullptr);
  SyncFolderOrThrow(files.folder());
}

}  // namespace xbase
