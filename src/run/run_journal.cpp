/*
 * Keeps a tab-separated text file in the folder given to Begin, from which a later start can tell
 * how far an interrupted run came. Begin either takes over a leftover journal, loading its lines
 * into the maps behind the Interrupted queries, or creates a fresh one; it has to come before the
 * setters. These append synced lines but leave the maps alone, so the queries answer for earlier
 * runs and not for the progress of the current one. Finish deletes the file, so a journal found by
 * Begin means a run that did not reach its end or is still going on.
 */
#include "run/run_journal.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "base/letters.h"
#include "platform/fs.h"
#include "platform/system_error.h"

namespace {

constexpr const char* kMagic = "VLUP-LAUF\t1";
// 64 MiB. ReadText gives an empty text for a larger file, which Begin then treats like an
// unreadable journal.
constexpr uint64_t kLargestJournal = 64u << 20;

// These words are the file format: the setters write them and Load compares against the same
// function. Changing one makes Load stop at that line in a journal written before. None has no
// word, and a line written with it would stop Load as well.
const char* FolderWord(RunJournal::FolderState state) {
  switch (state) {
    case RunJournal::FolderState::Backup:
      return "Sicherung";
    case RunJournal::FolderState::Tables:
      return "Tabellen";
    case RunJournal::FolderState::Done:
      return "fertig";
    case RunJournal::FolderState::None:
      break;
  }
  return "";
}

const char* TableWord(RunJournal::TableState state) {
  switch (state) {
    case RunJournal::TableState::OldCopied:
      return "alt";
    case RunJournal::TableState::Built:
      return "neu";
    case RunJournal::TableState::Done:
      return "fertig";
    case RunJournal::TableState::None:
      break;
  }
  return "";
}

// Empty fields are kept, and an empty line gives one empty field, so Load may read f[0] without
// checking the size.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Journal entries and queries both pass through this key, so a folder spelled in another ASCII
// case still finds its entry.
std::string FolderKey(const std::string& folder) {
  return base::UpperAscii(platform::ResolvePath(folder));
}

// A tab cannot occur inside a field read from the journal, so it separates folder and stem without
// ambiguity.
std::string TableKey(const std::string& old_folder, const std::string& stem) {
  return FolderKey(old_folder) + "\t" + base::UpperAscii(stem);
}

std::string ReadText(platform::File& file, uint64_t* size) {
  if (!file.Size(size) || *size > kLargestJournal) return {};
  std::string text(static_cast<size_t>(*size), '\0');
  size_t got = 0;
  if (!file.ReadAt(0, text.data(), text.size(), &got)) return {};
  text.resize(got);
  return text;
}

}  // namespace

std::string RunJournal::IdFor(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d_%H-%M-%S", &local);
  return buffer;
}

// Returns the length of the usable beginning, counted in whole lines. With the 12 bytes of the
// first line, a 9-byte "Lauf" line and a torn "Ordner\tfer" without its line break, the answer is
// 21. A wrong first line gives 0 and leaves id_ empty. Later lines about the same folder or table
// overwrite earlier ones, so the last recorded state wins.
size_t RunJournal::Load(const std::string& text) {
  size_t good_end = 0;
  bool first = true;
  // Only whole lines count: the last one may have been torn by a power cut.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1, good_end = start) {
    const std::string line = text.substr(start, end - start);
    const std::vector<std::string> f = Fields(line);
    if (first) {
      if (line != kMagic) return 0;
      first = false;
      continue;
    }
    if (f[0] == "Lauf" && f.size() == 3) {
      id_ = f[1];
      started_ = std::strtoll(f[2].c_str(), nullptr, 10);
    } else if (f[0] == "Sicherung" && f.size() == 2) {
      generation_ = f[1];
    } else if (f[0] == "Ordner" && f.size() == 3) {
      FolderState state = FolderState::None;
      for (FolderState s : {FolderState::Backup, FolderState::Tables, FolderState::Done}) {
        if (f[1] == FolderWord(s)) state = s;
      }
      if (state == FolderState::None) return good_end;
      folders_[FolderKey(f[2])] = state;
    } else if (f[0] == "Tabelle" && f.size() == 4) {
      TableState state = TableState::None;
      for (TableState s : {TableState::OldCopied, TableState::Built, TableState::Done}) {
        if (f[1] == TableWord(s)) state = s;
      }
      if (state == TableState::None) return good_end;
      // The line holds the stem before the folder, while the key takes the folder first.
      tables_[TableKey(f[3], f[2])] = state;
    } else if (f[0] != "Optionen" && f[0] != "Fortsetzung") {
      // "Optionen" and "Fortsetzung" are accepted without being used, so a continued run keeps the
      // id and start time of the first one.
      return good_end;  // not a line of ours: what follows cannot be trusted
    }
  }
  return good_end;
}

// Found::None stands for a fresh journal as well as for one that could not be opened or created;
// in the second case failure_ holds the reason.
RunJournal::Found RunJournal::Begin(const std::string& folder, const std::string& options,
                                    int64_t now) {
  folder_ = platform::ResolvePath(folder);
  path_ = folder_ + platform::kSeparator + kRunJournalName;
  const bool existed = platform::FileExists(path_);
  if (existed) {
    if (!file_.Open(path_, platform::OpenMode::ReadWrite)) {
      failure_ = platform::SystemErrorText(file_.error());
      return Found::None;
    }
    // A file system without locks (some network shares) cannot tell a running run from an
    // interrupted one; the journal is used without its lock there, as the run marker is.
    if (file_.Lock(/*exclusive=*/true) == platform::LockResult::Busy) {
      file_.Close();
      return Found::Running;
    }
    const size_t good_end = Load(ReadText(file_, &size_));
    // The id is the sign of a usable journal: without a "Lauf" line there is nothing to continue,
    // even if the first line was right.
    if (!id_.empty()) {
      // A torn or foreign tail is cut off, so that the lines of this run follow whole ones.
      ok_ = true;
      if (good_end < size_ && !file_.Truncate(good_end)) {
        failure_ = platform::SystemErrorText(file_.error());
        ok_ = false;
      }
      size_ = good_end;
      Append("Fortsetzung\t" + std::to_string(now) + "\t" + options);
      return Found::Interrupted;
    }
    // Not readable as a journal: it is begun anew (the old content says nothing usable).
    file_.Close();
  }
  id_ = IdFor(now);
  started_ = now;
  // Load may have taken over entries before it stopped, although no id was found; they must not
  // answer for an interrupted run.
  generation_.clear();
  folders_.clear();
  tables_.clear();
  const std::string text = std::string(kMagic) + "\nLauf\t" + id_ + "\t" + std::to_string(now) +
                           "\nOptionen\t" + options + "\n";
  // Written and synced under a temporary name, then renamed: a power cut leaves either the old
  // file or a complete new one, not a journal with half its head. A temporary file left from such
  // a cut is removed first, because CreateNew needs a free name.
  const std::string temp = path_ + ".tmp";
  int error = 0;
  platform::RemoveFileIfExists(temp, &error);
  platform::File fresh;
  if (!fresh.Open(temp, platform::OpenMode::CreateNew) ||
      !fresh.WriteAt(0, text.data(), text.size()) || !fresh.Sync()) {
    failure_ = platform::SystemErrorText(fresh.error());
    fresh.Close();
    platform::RemoveFileIfExists(temp, &error);
    return Found::None;
  }
  fresh.Close();
  if (!platform::RenameReplacing(temp, path_, &error) || !platform::SyncFolder(folder_, &error) ||
      !file_.Open(path_, platform::OpenMode::ReadWrite)) {
    failure_ = platform::SystemErrorText(error != 0 ? error : file_.error());
    return Found::None;
  }
  if (file_.Lock(/*exclusive=*/true) == platform::LockResult::Busy) {
    file_.Close();  // another run began at the same moment
    return Found::Running;
  }
  size_ = text.size();
  ok_ = true;
  return Found::None;
}

// The sync comes before the return, so a recorded state is on disk before the run takes its next
// step. size_ grows only on success; after a failed write the next line starts at the same place
// and overwrites the partial one.
bool RunJournal::Append(const std::string& line) {
  if (!file_.IsOpen()) return false;
  const std::string text = line + "\n";
  if (!file_.WriteAt(size_, text.data(), text.size()) || !file_.Sync()) {
    failure_ = platform::SystemErrorText(file_.error());
    ok_ = false;
    return false;
  }
  size_ += text.size();
  return ok_;
}

RunJournal::FolderState RunJournal::InterruptedFolder(const std::string& folder) const {
  const auto found = folders_.find(FolderKey(folder));
  return found == folders_.end() ? FolderState::None : found->second;
}

RunJournal::TableState RunJournal::InterruptedTable(const std::string& old_folder,
                                                    const std::string& stem) const {
  const auto found = tables_.find(TableKey(old_folder, stem));
  return found == tables_.end() ? TableState::None : found->second;
}

void RunJournal::SetGeneration(const std::string& name) {
  generation_ = name;
  Append("Sicherung\t" + name);
}

void RunJournal::SetFolder(const std::string& folder, FolderState state) {
  Append(std::string("Ordner\t") + FolderWord(state) + "\t" + platform::ResolvePath(folder));
}

// A Built table is remembered as pending until PendingTableInPlace records it as Done. A call with
// any other state, or for another table, drops the earlier pending one.
void RunJournal::SetTable(const std::string& old_folder, const std::string& stem,
                          TableState state) {
  pending_old_folder_.clear();
  pending_stem_.clear();
  if (state == TableState::Built) {
    pending_old_folder_ = old_folder;
    pending_stem_ = stem;
  }
  Append(std::string("Tabelle\t") + TableWord(state) + "\t" + stem + "\t" +
         platform::ResolvePath(old_folder));
}

// Works on its own file object, without Begin. Unlike Begin it insists on getting the lock, so
// where locks are not available the journal stays and the answer is false, as it is when there is
// no journal.
bool RunJournal::Abandon(const std::string& folder) {
  const std::string resolved = platform::ResolvePath(folder);
  const std::string path = resolved + platform::kSeparator + kRunJournalName;
  if (!platform::FileExists(path)) return false;
  platform::File file;
  if (!file.Open(path, platform::OpenMode::ReadWrite) ||
      file.Lock(/*exclusive=*/true) != platform::LockResult::Locked) {
    return false;
  }
  int error = 0;
  if (!platform::RemoveFileIfExists(path, &error)) {
    file.Close();
    if (!platform::RemoveFileIfExists(path, &error)) return false;
  }
  platform::SyncFolder(resolved, &error);
  return true;
}

void RunJournal::PendingTableInPlace() {
  if (pending_stem_.empty()) return;
  // Copies are needed: SetTable takes references and clears both pending members first, so passing
  // the members themselves would record an empty stem and folder.
  const std::string old_folder = pending_old_folder_, stem = pending_stem_;
  SetTable(old_folder, stem, TableState::Done);
}

void RunJournal::Finish() {
  if (!file_.IsOpen()) return;
  int error = 0;
  // Removed while still locked where the system allows it, so that no other run takes it
  // over in between; else (Windows keeps an open file) after the close.
  if (!platform::RemoveFileIfExists(path_, &error)) {
    file_.Close();
    platform::RemoveFileIfExists(path_, &error);
  }
  platform::SyncFolder(folder_, &error);
  file_.Close();
}
