// The shop's program open on another workstation while the update runs: a table that another
// program holds, in any of the ways xBase programs hold tables, is left exactly as it is, named
// with its cause and counted, and the walk goes on with the next table and the next folder.
// The check pass says the same before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "run/collate.h"
#include "support/index_probe.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"
#include "update/restore_installation.h"

namespace {

namespace fs = std::filesystem;
using restore_test::ReadTableFiles;
using restore_test::Shown;
using restore_test::WholeRun;
using testing_support::HoldKind;

struct LockCase {
  const char* name;
  HoldKind kind;
};

// Every way of holding a table that the second process knows on this system.
std::vector<LockCase> LockCases() {
  std::vector<LockCase> cases = {
      {"ComponentExclusive", HoldKind::ComponentExclusive},
      {"SharedWithRecordLock", HoldKind::SharedWithRecordLock},
      {"WholeFileExclusive", HoldKind::WholeFileExclusive},
      {"RecordLockOnly", HoldKind::RecordLockOnly},
      {"FileLockOnly", HoldKind::FileLockOnly},
      {"ByteZeroLock", HoldKind::ByteZeroLock},
  };
#ifdef _WIN32
  cases.push_back({"OpenWithoutLock", HoldKind::OpenWithoutLock});
#else
  cases.push_back({"OpenFileDescriptionLock", HoldKind::OpenFileDescriptionLock});
#endif
  return cases;
}

enum class RunKind { Update, Reorganisation, TagsOnly, Check };

struct RunCase {
  const char* name;
  RunKind kind;
};

const RunCase kRunCases[] = {{"Update", RunKind::Update},
                             {"Reorganisation", RunKind::Reorganisation},
                             {"TagsOnly", RunKind::TagsOnly},
                             {"Check", RunKind::Check}};

using ShopProgramOpenTest = restore_test::DemoInstallationTest;

bool LeftOverOf(const std::string& folder, const std::string& stem) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem + ".", 0) != 0) continue;
    if (name.find(".new") != std::string::npos || name.find(".replace") != std::string::npos ||
        name.find(".pack") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Each way of holding artikel in a REORGANISATION (which touches every file of every table),
// and one way in each other kind of run: artikel keeps every byte of every file, no temporary
// file of it is left, the message names it as in use, it is the one table counted as not
// updated, and the other tables and the client folder are reached.
TEST_F(ShopProgramOpenTest, AHeldTableIsLeftAsItIsAndTheWalkGoesOn) {
  const std::string data = veldra + "/daten";
  std::vector<std::pair<LockCase, RunCase>> runs;
  for (const LockCase& lock : LockCases()) runs.push_back({lock, kRunCases[1]});
#ifndef _WIN32
  // The other kinds of run take the same way to the table on every system; under emulation
  // each whole run costs many seconds, so they run here only.
  for (const RunCase& run_case : kRunCases) {
    if (run_case.kind == RunKind::Reorganisation) continue;
    runs.push_back({{"SharedWithRecordLock", HoldKind::SharedWithRecordLock}, run_case});
  }
#endif
  for (const auto& [lock, run_case] : runs) {
    SCOPED_TRACE(std::string(lock.name) + " / " + run_case.name);
    fs::remove_all(veldra);
    restore_test::WriteInstallation(veldra);
    // New tags only: the tables must have their structure already.
    if (run_case.kind == RunKind::TagsOnly) restore_test::Update(veldra);
    const restore_test::TableFiles before = ReadTableFiles(data);

    WholeRun t(veldra);
    // Windows: a table held without sharing cannot be copied for the backup either; the run
    // asks whether to go on without it, and Yes lets it update the rest.
    t.dialogs.ScriptAnswer(platform::kIdYes);
    t.form.cbAll = run_case.kind == RunKind::Reorganisation;
    t.form.cbReorg = run_case.kind == RunKind::TagsOnly;
    t.form.check_only = run_case.kind == RunKind::Check;
    {
      testing_support::TableHolder holder(data, "artikel.dbf", lock.kind);
      t.run.FormActivate();
    }
    ASSERT_TRUE(t.run.Finished()) << Shown(t);

    const restore_test::TableFiles after = ReadTableFiles(data);
    for (const char* file : {"artikel.dbf", "artikel.nsx"}) {
      ASSERT_TRUE(after.count(file)) << file;
      EXPECT_EQ(after.at(file), before.at(file)) << file;
    }
    EXPECT_FALSE(LeftOverOf(data, "artikel"));

    if (run_case.kind == RunKind::Check) {
      bool reported = false;
      for (const std::string& line : t.view.report) {
        reported = reported || (line.find("artikel.dbf: in Benutzung") != std::string::npos &&
                                line.find("würde übersprungen") != std::string::npos);
      }
      EXPECT_TRUE(reported);
      continue;
    }
    EXPECT_NE(Shown(t).find("DATEI ARTIKEL.DBF WIRD VERWENDET, UPDATE NICHT MÖGLICH"),
              std::string::npos)
        << Shown(t);
    const std::vector<RunTally::Entry> problems = t.run.tally.ProblemEntries();
    ASSERT_EQ(problems.size(), 1u) << Shown(t);
    EXPECT_NE(problems[0].table.find("artikel.dbf"), std::string::npos);
    EXPECT_EQ(problems[0].result, RunTally::Result::Skipped);
    EXPECT_NE(problems[0].reason.find("anderen Programm"), std::string::npos) << problems[0].reason;
    EXPECT_NE(t.view.end_text.find("1 Datei wurde nicht aktualisiert"), std::string::npos)
        << t.view.end_text;
    bool client_reached = false;
    for (const RunTally::Entry& entry : t.run.tally.Entries()) {
      client_reached = client_reached || (entry.folder.find("mandant2") != std::string::npos &&
                                          entry.result != RunTally::Result::NotReached);
    }
    EXPECT_TRUE(client_reached);
  }
}

}  // namespace
