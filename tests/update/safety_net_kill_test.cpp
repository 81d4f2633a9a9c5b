// A run killed in the main or in a client folder, the shop working on in between (a record
// appended straight into the data file, as an xBase program does, not through our table
// component), and the run that finishes the job.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "run/collate.h"
#include "run/run_journal.h"
#include "support/backup_generation.h"
#include "support/child_process.h"
#include "support/index_probe.h"
#include "support/shop_writes.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"
#include "update/restore_installation.h"

namespace {

namespace fs = std::filesystem;
using restore_test::ReadTableFiles;
using restore_test::Shown;
using restore_test::TableSetDifferences;
using restore_test::WholeRun;
using testing_support::AppendLikeTheShop;
using testing_support::Contains;

size_t LiveRecords(const std::string& folder, const std::string& file) {
  return testing_support::ReadTable(folder, file).rows.size();
}

class SafetyNetKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::IndexTagsSupported(dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    fs::remove_all(dir / "probe");
    ApplyCollation();
  }

  void Write() {
    fs::remove_all(veldra);
    restore_test::WriteInstallation(veldra);
    daten_before = ReadTableFiles(veldra + "/daten");
    daten_before.erase("mandant.dbf");  // not in the table list: never backed up
    client_before = ReadTableFiles(veldra + "/mandant2");
  }

  // An update in a child process, killed at the first record migrated in `folder`.
  bool KilledIn(const std::string& folder) {
    const std::string killed_folder = veldra + "/" + folder;
    const testing_support::ChildOutcome outcome = testing_support::RunInChild([&](int) {
      WholeRun child(veldra);
      child.run.on_record_migrated = [&child, &killed_folder](uint32_t) {
        if (child.run.cPath == killed_folder) raise(SIGKILL);
      };
      try {
        child.run.FormActivate();
      } catch (...) {
      }
      return 0;
    });
    return outcome.killed;
  }

  testing_support::TempDir dir;
  const std::string veldra = dir / "VELDRA";
  restore_test::TableFiles daten_before, client_before;
};

// Killed in the main or in the client folder, the shop appends a record to that folder's
// articles, and the next run finishes the job: the record is there, the backup of every folder
// is the state before the first run, byte for byte, and there is one generation only.
TEST_F(SafetyNetKillTest, AnInterruptedRunIsFinishedWithoutLosingTheShopsWorkOrTheRestorePoint) {
  struct Case {
    const char* folder;
  } cases[] = {{"daten"}, {"mandant2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    Write();
    ASSERT_TRUE(KilledIn(c.folder));
    ASSERT_TRUE(fs::exists(veldra + "/daten/" + kRunJournalName));
    const std::string folder = veldra + "/" + c.folder;
    const std::string artikel = platform::ResolvePath(folder + "/artikel.dbf");
    const size_t records = LiveRecords(folder, "artikel.dbf");
    AppendLikeTheShop(artikel);
    ASSERT_EQ(LiveRecords(folder, "artikel.dbf"), records + 1);

    WholeRun second(veldra);
    second.run.FormActivate();
    EXPECT_EQ(second.view.end_text, "Programmupdate beendet.") << Shown(second);
    EXPECT_TRUE(Contains(Shown(second), "WURDE UNTERBROCHEN UND WIRD JETZT ZU ENDE GEFÜHRT"))
        << Shown(second);
    EXPECT_EQ(LiveRecords(folder, "artikel.dbf"), records + 1) << "the shop's record is lost";
    EXPECT_FALSE(fs::exists(veldra + "/daten/" + kRunJournalName));

    const std::vector<std::string> generations =
        testing_support::Generations(veldra + "/daten/sich");
    ASSERT_EQ(generations.size(), 1u);
    const std::string generation = veldra + "/daten/sich/" + generations[0];
    EXPECT_EQ(TableSetDifferences(daten_before, ReadTableFiles(generation)),
              std::vector<std::string>{});
    EXPECT_EQ(TableSetDifferences(client_before, ReadTableFiles(generation + "/M02")),
              std::vector<std::string>{});
  }
}

}  // namespace
