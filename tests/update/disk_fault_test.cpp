// Whole runs over the demo installation with the disk full, or an I/O error, at one chosen
// operation (support/faulty_file_system.h). After each such run
// - the run has said so: a failure ended it, or it ended as one with problems, never as a
//   clean one; a message was shown, and the cause is named in German, on the screen or in the
//   protocol;
// - no record is lost: every table holds either its records from before the run or those that
//   an uninterrupted run leaves, and every index agrees with its table;
// - every folder whose tables changed has its restore point: the run's generation holds the
//   folder as it was before the run, byte for byte.
// With the fault gone (room on the disk again) the next run ends cleanly with the tables of an
// uninterrupted run and leaves no run journal; when it finished an interrupted run, that run's
// one generation is the restore point of every folder, else the first run's stays beside its
// own.
//
// The operation that fails is chosen from the list of operations of an uninterrupted run (by
// the path it touches and its place among them), so that the cases keep their meaning when the
// program writes a file more or less.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "run/run_journal.h"
#include "support/backup_generation.h"
#include "support/faulty_file_system.h"
#include "support/recording_dialogs.h"
#include "support/xbase_tables.h"
#include "update/installation_checks.h"
#include "update/restore_installation.h"

namespace {

namespace fs = std::filesystem;
using restore_test::WholeRun;
using testing_support::FaultyFileSystem;
using testing_support::TableDump;
using Tables = std::map<std::string, TableDump>;

// What a full disk refuses.
constexpr unsigned kNeedsRoom =
    FaultyFileSystem::kWrite | FaultyFileSystem::kCreate | FaultyFileSystem::kFolder;

// Which of the operations that a case names fails.
enum class Pick { First, Middle };

struct FaultCase {
  const char* name;
  unsigned kinds;  // the operations counted
  int error;
  const char* path_part;  // the operations on a path that holds this
  const char* after;      // from the first operation on a path that holds this on ("": all)
  Pick pick;
  // Run by the Windows build too. Under emulation a whole run takes half a minute: there the
  // cases run where Windows' own calls answer differently (a rename over a file that is open,
  // the removal of new files still open); the fault model is the same on both systems.
  bool on_windows = false;
};

// Tables that hold neither the records they held before the run nor those of an uninterrupted
// run (or that are gone), one line each.
std::vector<std::string> NeitherOldNorNew(const Tables& before, const Tables& after,
                                          const Tables& now) {
  std::vector<std::string> lines;
  const auto same = [](const TableDump& a, const TableDump& b) {
    return a.columns == b.columns && a.rows == b.rows;
  };
  for (const auto& [name, table] : now) {
    const auto old = before.find(name);
    const auto updated = after.find(name);
    if ((old == before.end() || !same(old->second, table)) &&
        (updated == after.end() || !same(updated->second, table))) {
      lines.push_back(name + ": " + std::to_string(table.rows.size()) +
                      " Sätze, weder der alte noch der neue Stand");
    }
  }
  for (const auto& [name, table] : before) {
    if (!now.count(name)) lines.push_back(name + ": fehlt");
  }
  return lines;
}

// The differences between the tables of an uninterrupted run and those now, one line each.
std::vector<std::string> Differences(const Tables& expected, const Tables& now) {
  std::vector<std::string> lines;
  for (const auto& [name, table] : expected) {
    const auto it = now.find(name);
    if (it == now.end()) {
      lines.push_back(name + ": fehlt");
    } else if (it->second.columns != table.columns || it->second.rows != table.rows) {
      lines.push_back(name + ": " + std::to_string(it->second.rows.size()) + " statt " +
                      std::to_string(table.rows.size()) + " Sätze oder andere Felder/Werte");
    }
  }
  for (const auto& [name, table] : now) {
    if (!expected.count(name)) lines.push_back(name + ": zusätzlich");
  }
  return lines;
}

// How the program words the cause (platform/system_error.h, run/failure_cause.h), in capitals
// and as far as it is ASCII.
std::string CauseText(int error) {
  return error == ENOSPC ? "KEIN SPEICHERPLATZ" : "EIN-/AUSGABEFEHLER";
}

// The content of a file, empty when there is none.
std::string ReadIfThere(const std::string& path) {
  return fs::exists(path) ? testing_support::ReadFile(path) : std::string();
}

// The name of a table for comparing states: the path of its data file relative to the
// installation, in lower case with '/' ("daten/glaslief.dbf").
std::string Key(const std::string& relative) {
  std::string key = relative;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
  }
  return key;
}

// The same tables by Key.
Tables Keyed(Tables tables) {
  Tables keyed;
  for (auto& [name, dump] : tables) keyed[Key(name)] = std::move(dump);
  return keyed;
}

// The files of every table of the data folders, by Key: lower-case name -> content.
using TableBytes = std::map<std::string, restore_test::TableFiles>;

TableBytes ReadTableBytes(const std::string& veldra) {
  TableBytes tables;
  for (const std::string& folder : update_checks::DataFolders(veldra)) {
    const std::string name = fs::path(folder).filename().string();
    for (auto& [file, content] : restore_test::ReadTableFiles(folder)) {
      tables[name + "/" + restore_test::StemOf(file) + ".dbf"][file] = std::move(content);
    }
  }
  return tables;
}

// The folders with a restore point ("daten", "mandant2") whose table files (`now`) differ from
// those before the run.
std::vector<std::string> ChangedFolders(const TableBytes& now,
                                        const update_checks::StartFiles& start) {
  std::vector<std::string> changed;
  for (const auto& [folder, files] : start) {
    restore_test::TableFiles in_folder;
    for (const auto& [key, table] : now) {
      if (key.compare(0, folder.size() + 1, folder + "/") == 0) {
        in_folder.insert(table.begin(), table.end());
      }
    }
    if (!restore_test::TableSetDifferences(files, in_folder).empty()) changed.push_back(folder);
  }
  return changed;
}

// Per folder of `folders`: where its backup in `generation` differs from its table files
// before the run, one line each.
std::vector<std::string> RestorePoint(const std::string& veldra, const std::string& generation,
                                      const update_checks::StartFiles& start,
                                      const std::vector<std::string>& folders) {
  std::vector<std::string> lines;
  for (const std::string& folder : folders) {
    const std::string backup = veldra + "/daten/sich/" + generation +
                               (folder == "daten" ? std::string() : std::string("/M02"));
    restore_test::TableFiles expected = start.at(folder);
    // Not in the table list: never backed up.
    std::erase_if(expected,
                  [](const auto& file) { return restore_test::StemOf(file.first) == "mandant"; });
    for (const std::string& line :
         restore_test::TableSetDifferences(expected, restore_test::ReadTableFiles(backup))) {
      lines.push_back("Sicherung " + folder + ": " + line);
    }
  }
  return lines;
}

class DiskFaultTest : public restore_test::DemoInstallationTest {
 protected:
  // The installation as the first run finds it, the tables before and after an uninterrupted
  // run, and that run's operations.
  void SetUp() override {
    DemoInstallationTest::SetUp();
    if (IsSkipped()) return;
    restore_test::WriteInstallation(veldra);
    fs::copy(veldra, start, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    start_files = update_checks::ReadStartFiles(veldra);
    before = Keyed(update_checks::ReadTables(veldra));
    start_bytes = ReadTableBytes(veldra);
    ASSERT_EQ(update_checks::CheckIndexes(veldra), std::vector<std::string>{});
    FaultyFileSystem disk({});
    {
      platform::FileSystemScope scope(disk);
      WholeRun r(veldra);
      r.run.FormActivate();
      ASSERT_EQ(r.view.end_text, "Programmupdate beendet.") << restore_test::Shown(r);
    }
    after = Keyed(update_checks::ReadTables(veldra));
    after_bytes = ReadTableBytes(veldra);
    ASSERT_EQ(update_checks::CheckIndexes(veldra), std::vector<std::string>{});
    operations = disk.operations();
  }

  // The tables now: their files, their records, and every index that does not agree with its
  // table. A table whose files are byte for byte those before or after the uninterrupted run
  // holds that state's records and index (read and checked above); only the others are read
  // and checked again.
  struct State {
    TableBytes bytes;
    Tables tables;
    std::vector<std::string> index_problems;
  };
  State ReadState() const {
    State state;
    state.bytes = ReadTableBytes(veldra);
    std::set<std::string> others;
    for (const auto& [key, files] : state.bytes) {
      bool known = false;
      for (const auto& [bytes, tables] :
           {std::pair(&start_bytes, &before), {&after_bytes, &after}}) {
        const auto same = bytes->find(key);
        if (same == bytes->end() || same->second != files) continue;
        if (const auto table = tables->find(key); table != tables->end()) {
          state.tables.insert(*table);
        }
        known = true;
        break;
      }
      if (!known) others.insert(key);
    }
    const update_checks::TableFilter only = [&others](const std::string& relative) {
      return others.count(Key(relative)) != 0;
    };
    for (auto& [key, dump] : Keyed(update_checks::ReadTables(veldra, only))) {
      state.tables[key] = std::move(dump);
    }
    state.index_problems = update_checks::CheckIndexes(veldra, only);
    return state;
  }

  // Puts the installation as the first run finds it at `veldra` (the copy at `start` names its
  // client folder as one at `veldra`).
  void Fresh() {
    fs::remove_all(veldra);
    fs::copy(start, veldra, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }

  // The number of the operation that the case names, counted as the fault counts them; 0 when
  // the uninterrupted run had none such.
  uint64_t Chosen(const FaultCase& c) const {
    const std::vector<uint64_t> numbers =
        FaultyFileSystem::Numbers(operations, c.kinds, c.path_part, c.after);
    if (numbers.empty()) return 0;
    return c.pick == Pick::First ? numbers.front() : numbers[numbers.size() / 2];
  }

  // The operation `number` (as counted with `kinds`) of the uninterrupted run, for the trace.
  std::string Describe(unsigned kinds, uint64_t number) const {
    uint64_t counted = 0;
    for (const FaultyFileSystem::Operation& operation : operations) {
      if ((operation.kind & kinds) == 0 || ++counted != number) continue;
      std::string path = operation.path.substr(veldra.size());
      if (!operation.from.empty()) path += " <- " + operation.from.substr(veldra.size());
      return FaultyFileSystem::KindName(operation.kind) + " " + path;
    }
    return "?";
  }

  // One run with the case's fault, and the next one without it (see the top).
  void RunWithFaultAndAfter(const FaultCase& c) {
    const uint64_t number = Chosen(c);
    ASSERT_NE(number, 0u) << "Ein Lauf ohne Fehler hat keinen solchen Vorgang";
    SCOPED_TRACE("Vorgang " + std::to_string(number) + ": " + Describe(c.kinds, number));
    Fresh();
    const std::string journal = veldra + "/daten/" + kRunJournalName;

    FaultyFileSystem::Fault fault;
    fault.kinds = c.kinds;
    fault.fail_at = number;
    fault.error = c.error;
    FaultyFileSystem disk(fault);
    platform::FileSystemScope scope(disk);
    {
      WholeRun r(veldra);
      r.run.FormActivate();
      ASSERT_TRUE(disk.failed());
      // The failure either ended the run (its report shown; the window's end says so), or the
      // run went on and ended as one with problems.
      EXPECT_TRUE(r.run.Failed() || r.run.Finished());
      if (r.run.Finished()) {
        EXPECT_TRUE(r.view.with_problems) << r.view.end_text;
        EXPECT_NE(r.view.end_text, "Programmupdate beendet.");
        EXPECT_TRUE(r.run.tally.WithProblems());
      }
      EXPECT_TRUE(std::any_of(r.dialogs.shown.begin(), r.dialogs.shown.end(), [](const auto& s) {
        return s.kind == platform::RecordingDialogs::Shown::Kind::Meldung;
      }));
      // The cause in German: on the screen, or in the protocol to which the end points (on a
      // full disk the protocol cannot take another line).
      const std::string told = restore_test::Shown(r) + ReadIfThere(veldra + "/daten/struprot.txt");
      EXPECT_TRUE(testing_support::Contains(testing_support::AsciiUpper(told), CauseText(c.error)))
          << restore_test::Shown(r);
    }
    const State faulted = ReadState();
    EXPECT_EQ(NeitherOldNorNew(before, after, faulted.tables), std::vector<std::string>{});
    EXPECT_EQ(faulted.index_problems, std::vector<std::string>{});
    // A folder whose tables changed has its restore point: the run's one generation holds the
    // folder as it was before the run.
    const std::vector<std::string> changed = ChangedFolders(faulted.bytes, start_files);
    const std::vector<std::string> generations =
        testing_support::Generations(veldra + "/daten/sich");
    if (!changed.empty()) {
      ASSERT_EQ(generations.size(), 1u);
      EXPECT_EQ(RestorePoint(veldra, generations[0], start_files, changed),
                std::vector<std::string>{});
    }
    const bool interrupted = fs::exists(journal);

    disk.Free();
    {
      WholeRun r(veldra);
      r.run.FormActivate();
      EXPECT_EQ(r.view.end_text, "Programmupdate beendet.") << restore_test::Shown(r);
    }
    const State next = ReadState();
    EXPECT_EQ(Differences(after, next.tables), std::vector<std::string>{});
    EXPECT_EQ(next.index_problems, std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(journal));
    if (interrupted) {
      // The next run finished the interrupted one in its generation: one restore point, every
      // folder as it was before the first run.
      EXPECT_EQ(update_checks::CheckRestorePoint(veldra, start_files, start_files, true, true),
                std::vector<std::string>{});
    } else if (!changed.empty()) {
      // A run of its own, with a backup of its own: the restore point of the run with the
      // fault stays beside it.
      EXPECT_EQ(RestorePoint(veldra, generations[0], start_files, changed),
                std::vector<std::string>{});
    }
  }

  const std::string start = dir / "start";
  update_checks::StartFiles start_files;
  Tables before;
  Tables after;
  TableBytes start_bytes;
  TableBytes after_bytes;
  std::vector<FaultyFileSystem::Operation> operations;
};

constexpr FaultyFileSystem::Kind kWrite = FaultyFileSystem::kWrite;
constexpr FaultyFileSystem::Kind kFlush = FaultyFileSystem::kFlush;
constexpr FaultyFileSystem::Kind kRename = FaultyFileSystem::kRename;
constexpr FaultyFileSystem::Kind kRead = FaultyFileSystem::kRead;

// The disk full at points spread over an update (it stays full for the rest of that run), and
// an I/O error once at a write, a flush, a rename and a read. "artikel" is the main folder's
// article table, rebuilt with its records and an index; the main folder's backup goes to
// daten/sich/<generation>, the client's to daten/sich/<generation>/M02.
const FaultCase kCases[] = {
    // Before any folder: the run's backup generation cannot be created.
    {"DiskFullCreatingTheBackupFolder", kNeedsRoom, ENOSPC, "/daten/sich/", "", Pick::First},
    {"DiskFullInTheMiddleOfTheBackup", kNeedsRoom, ENOSPC, "/daten/sich/", "", Pick::Middle},
    // The main folder is done; the client folder's backup fails.
    {"DiskFullInTheClientBackup", kNeedsRoom, ENOSPC, "/M02/", "", Pick::First},
    {"DiskFullMakingTheOldCopy", kNeedsRoom, ENOSPC, "/daten/alt/", "", Pick::First},
    {"DiskFullWritingTheRecords", kNeedsRoom, ENOSPC, "/daten/artikel.dbf.new", "", Pick::Middle},
    {"DiskFullWritingTheIndex", kNeedsRoom, ENOSPC, "/daten/artikel.nsx.new", "", Pick::Middle,
     true},
    // The line that says the new article table holds every record.
    {"DiskFullWritingTheRunJournal", kNeedsRoom, ENOSPC, kRunJournalName, "/daten/artikel.dbf.new",
     Pick::First},
    // The last step of the run, after every folder: the empty place names go.
    {"DiskFullPackingThePlaceNames", kNeedsRoom, ENOSPC, "/daten/ort.dbf.new", "/filiale2/",
     Pick::First},
    {"IoErrorWritingTheRecords", kWrite, EIO, "/daten/artikel.dbf.new", "", Pick::Middle},
    {"IoErrorFlushingTheRunJournal", kFlush, EIO, kRunJournalName, "/daten/artikel.dbf.new",
     Pick::First},
    // After the replacement's journal: the next open puts the new table in place.
    {"IoErrorPuttingTheTableInPlace", kRename, EIO, "/daten/artikel.dbf.new", "", Pick::First,
     true},
    // The backup's copy of the article table cannot read it.
    {"IoErrorReadingATableForTheBackup", kRead, EIO, "/daten/artikel.dbf", "/daten/sich/",
     Pick::First},
};

TEST_F(DiskFaultTest, EachFaultIsToldLosesNoRecordAndTheNextRunFinishes) {
  for (const FaultCase& c : kCases) {
#ifdef _WIN32
    if (!c.on_windows) continue;
#endif
    SCOPED_TRACE(c.name);
    RunWithFaultAndAfter(c);
  }
}

}  // namespace
