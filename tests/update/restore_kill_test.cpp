// A restore killed at chosen points, then run again. The demo installation is updated once (its
// backup then holds the tables before the update); each kill point starts from a copy of it. A
// child process runs the restore and ends itself with SIGKILL at one step: at a step of the run
// (counted by its ProcessMessages hook: per table, per file copied to alt and per backup file
// written), or at a step of the engine's replacement of one table (its journal written, its
// first file renamed, all files renamed).
//
// Right after the kill every table, as the next open sees it, is either its whole set from the
// backup or its whole set from before the restore: never a mix. The folder keeps the marker of
// an interrupted restore (an update would leave it alone). The second restore then ends
// cleanly: every table is its backup set, the alt folders hold the sets the restore replaced,
// no temporary file is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/run_marker.h"
#include "platform/dialogs.h"
#include "restore_installation.h"
#include "run/collate.h"
#include "support/backup_generation.h"
#include "support/child_process.h"
#include "support/index_probe.h"
#include "support/temp_dir.h"
#include "xbase/replacement.h"
#include "xbase/table.h"
#include "xbase/table_files.h"

namespace {

namespace fs = std::filesystem;
using restore_test::ReadTableFiles;
using restore_test::StemOf;
using restore_test::TableFiles;
using restore_test::WholeRun;
using testing_support::Contains;
using testing_support::ReadFile;

// ---------------------------------------------------------------------------------------------
// The child

// Where the child ends itself: at step `step` of the run, or at the `nth` report of `engine`
// by the engine's replacement.
struct KillPoint {
  long step = 0;
  std::optional<xbase::ReplacementStep> engine;
  int nth = 0;
};

int g_replacement_reports = 0;
KillPoint g_kill;

void AtReplacementStep(xbase::ReplacementStep step) {
  if (g_kill.engine && step == *g_kill.engine && ++g_replacement_reports == g_kill.nth) {
    raise(SIGKILL);
  }
}

using testing_support::WriteAll;

using ChildResult = testing_support::ChildOutcome;

// Runs a restore of `veldra` in a child; without a kill point the child runs to the end and
// reports the window's file text at every step.
ChildResult RunChild(const std::string& veldra, const KillPoint& kill) {
  return testing_support::RunInChild([&](int report_fd) {
    g_kill = kill;
    g_replacement_reports = 0;
    xbase::SetReplacementStepHook(AtReplacementStep);
    WholeRun child(veldra);
    child.form.restore = true;
    child.dialogs.ScriptAnswer(platform::kIdYes);
    long steps = 0;
    std::string report;
    child.run.on_process_messages = [&] {
      ++steps;
      if (steps == kill.step) raise(SIGKILL);
      report += child.view.Text(platform::ProgressView::Field::edDatei) + "\n";
    };
    try {
      child.run.FormActivate();
    } catch (...) {
    }
    WriteAll(report_fd, report);
    return child.run.Outcome() == RunOutcome::Finished ? 0 : 1;
  });
}

// ---------------------------------------------------------------------------------------------
// The checks

// The table files of `folder` whose table is one of `stems`, by table.
std::map<std::string, TableFiles> Sets(const TableFiles& files,
                                       const std::set<std::string>& stems) {
  std::map<std::string, TableFiles> sets;
  for (const std::string& stem : stems) sets[stem];
  for (const auto& [name, content] : files) {
    if (stems.count(StemOf(name))) sets[StemOf(name)][name] = content;
  }
  return sets;
}

// The tables of a folder's backup (the client table, for one, is not backed up).
std::set<std::string> BackupStems(const std::string& veldra, const std::string& folder) {
  const std::string generation = testing_support::NewestBackup(veldra + "/daten/sich");
  const std::string backup = folder == "daten" ? generation : generation + "/M02";
  std::set<std::string> stems;
  for (const auto& [name, content] : ReadTableFiles(backup)) stems.insert(StemOf(name));
  return stems;
}

// Files a replacement or a copy left behind in `folder`.
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    for (const char* suffix : {".new", ".replace", ".replace.tmp", ".pack"}) {
      const std::string s = suffix;
      if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
        left.push_back(name);
      }
    }
  }
  return left;
}

class RestoreKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the update's kill test: a memory-backed folder shows the same states after a kill of
    // the process, without the flushes of a shared disk.
    if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) {
      setenv("TMPDIR", "/dev/shm", 1);
    }
    prepared_ = std::make_unique<testing_support::TempDir>();
    if (!testing_support::IndexTagsSupported(*prepared_ / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    fs::remove_all(*prepared_ / "probe");
    ApplyCollation();
    const std::string veldra = *prepared_ / "VELDRA";
    restore_test::WriteInstallation(veldra);
    before_ = restore_test::ReadInstallation(veldra);
    ASSERT_NO_FATAL_FAILURE(restore_test::Update(veldra));
    after_ = restore_test::ReadInstallation(veldra);
  }

  void TearDown() override {
    prepared_.reset();
    if (old_tmpdir_) {
      setenv("TMPDIR", old_tmpdir_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  // A copy of the updated installation, its client table naming the copy's client folder.
  void CopyPrepared(const std::string& veldra) const {
    fs::copy(*prepared_ / "VELDRA", veldra, fs::copy_options::recursive);
    xbase::Environment env;
    env.Deleted = false;
    xbase::Table clients(env);
    clients.SetDatabaseName(veldra + "/daten");
    clients.SetTableName("mandant.dbf");
    clients.SetExclusive(true);
    clients.Open();
    for (clients.First(); !clients.Eof(); clients.Next()) {
      const std::string folder = clients.AsString("MANDPFAD");
      if (folder.find_first_not_of(' ') == std::string::npos) continue;
      clients.Edit();
      clients.SetValue("MANDPFAD", veldra + "/mandant2");
      clients.Post();
    }
    clients.Close();
  }

  // After the kill: per folder, every table is its backup set or its set before the restore.
  // Answers the problems and counts the tables restored.
  std::vector<std::string> CheckWholeSets(const std::string& veldra, int* restored) const {
    std::vector<std::string> problems;
    for (const std::string& folder : restore_test::RestoredFolders()) {
      const std::string path = veldra + "/" + folder;
      const std::set<std::string> stems = BackupStems(veldra, folder);
      // What the next open of each table sees: a swap that the kill cut short is finished or
      // discarded first.
      for (const std::string& stem : stems) {
        try {
          xbase::Replacement::Recover(xbase::TableFiles::Locate(path, stem));
        } catch (const std::exception& e) {
          problems.push_back(folder + "/" + stem + ": " + e.what());
        }
      }
      const auto now = Sets(ReadTableFiles(path), stems);
      const auto backup = Sets(before_.at(folder), stems);
      const auto former = Sets(after_.at(folder), stems);
      for (const std::string& stem : stems) {
        if (now.at(stem) == backup.at(stem)) {
          if (backup.at(stem) != former.at(stem)) ++*restored;
        } else if (now.at(stem) != former.at(stem)) {
          problems.push_back(folder + "/" + stem + ": weder gesichert noch wie vorher");
        }
      }
    }
    return problems;
  }

  // After the second run: everything restored, the replaced sets in alt, nothing left over.
  std::vector<std::string> CheckFinished(const std::string& veldra) const {
    std::vector<std::string> problems;
    for (const std::string& folder : restore_test::RestoredFolders()) {
      const std::string path = veldra + "/" + folder;
      const std::set<std::string> stems = BackupStems(veldra, folder);
      const auto now = Sets(ReadTableFiles(path), stems);
      const auto backup = Sets(before_.at(folder), stems);
      const auto former = Sets(after_.at(folder), stems);
      const auto old = Sets(ReadTableFiles(path + "/alt"), stems);
      for (const std::string& stem : stems) {
        if (now.at(stem) != backup.at(stem)) {
          problems.push_back(folder + "/" + stem + ": nicht zurückgesichert");
        }
        if (backup.at(stem) != former.at(stem) && old.at(stem) != former.at(stem)) {
          problems.push_back(folder + "/alt/" + stem + ": nicht die ersetzten Dateien");
        }
      }
      for (const std::string& left : Leftovers(path)) {
        problems.push_back(folder + "/" + left + ": übrig geblieben");
      }
      if (fs::exists(path + "/" + files::kRunMarkerName)) {
        problems.push_back(folder + ": Markierung übrig");
      }
    }
    return problems;
  }

  std::optional<std::string> old_tmpdir_;
  std::unique_ptr<testing_support::TempDir> prepared_;
  std::map<std::string, TableFiles> before_;
  std::map<std::string, TableFiles> after_;
};

TEST_F(RestoreKillTest, EveryTableIsWholeAfterAKillAndTheSecondRunFinishesTheJob) {
  // The steps of a whole restore and the window's file text at each.
  std::vector<std::string> phases;
  {
    testing_support::TempDir dir;
    CopyPrepared(dir / "VELDRA");
    const ChildResult counting = RunChild(dir / "VELDRA", {});
    ASSERT_TRUE(counting.exited_cleanly) << "the counting restore did not end cleanly";
    for (size_t pos = 0; pos < counting.text.size();) {
      const size_t end = counting.text.find('\n', pos);
      phases.push_back(counting.text.substr(pos, end - pos));
      pos = end + 1;
    }
  }
  // Step numbers count from 1; phases[i] is the text at step i + 1.
  auto first_step = [&](const std::string& text, long after = 0) -> long {
    for (size_t i = static_cast<size_t>(after); i < phases.size(); ++i) {
      if (phases[i] == text) return static_cast<long>(i) + 1;
    }
    return -1;
  };
  auto last_step = [&](long first) {
    long step = first;
    while (static_cast<size_t>(step) < phases.size() &&
           phases[static_cast<size_t>(step)] == phases[static_cast<size_t>(first - 1)]) {
      ++step;
    }
    return step;
  };
  const long artikel = first_step("artikel.dbf");
  ASSERT_GT(artikel, 0);
  const long client_aufkund = first_step("aufkund.dbf", last_step(first_step("aufkund.dbf")));
  ASSERT_GT(client_aufkund, artikel);
  std::cout << "Schritte einer Rücksicherung: " << phases.size() << " (artikel ab " << artikel
            << ", aufkund des Mandanten ab " << client_aufkund << ")\n";

  using Step = xbase::ReplacementStep;
  struct Point {
    const char* what;
    KillPoint kill;
    bool tables_touched;           // whether the restore had begun putting tables back
    const char* folder = "daten";  // the folder the restore was in
  };
  const std::vector<Point> points = {
      {"while the backup is compared", {2, std::nullopt, 0}, false},
      {"first step of artikel", {artikel, std::nullopt, 0}, true},
      {"artikel, copies to alt half done", {artikel + 2, std::nullopt, 0}, true},
      {"artikel, backup files being written", {last_step(artikel), std::nullopt, 0}, true},
      {"the first table's journal written", {0, Step::JournalWritten, 1}, true},
      {"the third table's first file renamed", {0, Step::FirstFileRenamed, 3}, true},
      {"the fifth table's files all renamed", {0, Step::AllFilesApplied, 5}, true},
      {"the client's aufkund, half way", {client_aufkund + 2, std::nullopt, 0}, true, "mandant2"},
  };
  for (const Point& point : points) {
    SCOPED_TRACE(point.what);
    testing_support::TempDir dir;
    const std::string veldra = dir / "VELDRA";
    CopyPrepared(veldra);
    const ChildResult killed = RunChild(veldra, point.kill);
    ASSERT_TRUE(killed.killed) << "the restore was not killed";

    int restored = 0;
    for (const std::string& p : CheckWholeSets(veldra, &restored)) ADD_FAILURE() << p;
    const std::string marker = veldra + "/" + point.folder + "/" + files::kRunMarkerName;
    if (point.tables_touched) {
      ASSERT_TRUE(fs::exists(marker));
      EXPECT_TRUE(Contains(ReadFile(marker), "Phase Ruecksicherung")) << ReadFile(marker);
    } else {
      EXPECT_EQ(restored, 0);
    }
    std::cout << "Abbruch (" << point.what << "): " << restored
              << " Tabellen schon zurückgesichert\n";

    WholeRun second(veldra);
    second.form.restore = true;
    second.dialogs.ScriptAnswer(platform::kIdYes);
    second.run.FormActivate();
    EXPECT_EQ(second.run.Outcome(), RunOutcome::Finished);
    EXPECT_EQ(second.view.end_text, "Rücksicherung beendet.");
    for (const std::string& p : CheckFinished(veldra)) ADD_FAILURE() << p;
  }
}

}  // namespace
