// The run marker, the backup manifest and a restored table's old copies through a power cut
// right after they were written: what the disk keeps must say what the program last said,
// whatever other flushes of a whole run happen to follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/backup_contents.h"
#include "files/backup_manifest.h"
#include "files/restore_table.h"
#include "files/run_marker.h"
#include "platform/file_system.h"
#include "support/engine_run.h"
#include "support/power_cut_file_system.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using files::RunMarker;
using testing_support::PowerCutFileSystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Runs `work` on a disk below `root` that loses power right after it, and leaves that disk.
void CutAfter(const std::string& root, const std::function<void()>& work) {
  PowerCutFileSystem disk(root, {});
  {
    platform::FileSystemScope scope(disk);
    work();
  }
  disk.CutNow();
  disk.Materialize();
}

TEST(MarkerPowerCutTest, TheMarkerKeepsWhatItLastSaid) {
  struct Case {
    const char* name;
    std::function<void(RunMarker&)> then;  // after a restore took the folder
    RunMarker::Found update_finds;
  } cases[] = {
      // A restore that began putting tables back: an update must not run over the mix.
      {"Rücksicherung begonnen", [](RunMarker& m) { m.EnterRestorePhase(); },
       RunMarker::Found::InterruptedRestore},
      // A restore that ended: nothing may bring its marker back.
      {"Rücksicherung beendet",
       [](RunMarker& m) {
         m.EnterRestorePhase();
         m.Remove();
       },
       RunMarker::Found::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const std::string folder = dir / "daten";
    fs::create_directories(folder);
    CutAfter(dir.path(), [&] {
      RunMarker restore;
      ASSERT_EQ(restore.Take(folder, RunMarker::Purpose::Restore), RunMarker::Found::None);
      ASSERT_TRUE(restore.ok()) << restore.failure();
      c.then(restore);
      ASSERT_TRUE(restore.ok()) << restore.failure();
    });
    RunMarker update;
    EXPECT_EQ(update.Take(folder, RunMarker::Purpose::Update), c.update_finds);
  }
}

TEST(ManifestPowerCutTest, AWrittenManifestIsOnTheDiskAsWritten) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "vollständig" : "begonnen");
    testing_support::TempDir dir;
    const std::string backup = dir / "sich";
    fs::create_directories(backup);
    CutAfter(dir.path(), [&] {
      std::string failure;
      ASSERT_TRUE(
          files::WriteBackupManifest(backup, {1700000000, dir / "daten", {}}, complete, &failure))
          << failure;
    });
    EXPECT_EQ(files::ReadBackupManifest(backup).state,
              complete ? files::ManifestState::Complete : files::ManifestState::Incomplete);
  }
}

// The old-copy folder holds exactly the files a restore replaced: a memo file that an earlier
// restore copied there, of a table that has none now, must not outlive the cut beside the new
// copy of the data file, or putting the old copies back by hand would pair them.
TEST(OldCopyPowerCutTest, TheOldCopiesAreExactlyTheReplacedSet) {
  testing_support::EngineRun r(testing_support::kUpdateFolderOnly);
  const std::string data = r.dir / "daten";
  const std::string old = r.dir / "daten/alt";
  const std::string backup = r.dir / "sich";
  WriteFile(data + "/kunden.dbf", "KUNDEN JETZT");
  WriteFile(old + "/kunden.dbf", "KUNDEN FRUEHER");
  WriteFile(old + "/kunden.smt", "MEMO FRUEHER");
  WriteFile(backup + "/kunden.dbf", "KUNDEN GESICHERT");
  std::string failure;
  ASSERT_TRUE(files::WriteCompleteManifest(backup, data, 1797245260, {"kunden.dbf"}, &failure))
      << failure;
  const files::BackupContents contents = files::ReadBackupContents(backup);
  ASSERT_EQ(contents.tables.size(), 1u);

  CutAfter(r.dir.path(), [&] {
    const files::TableRestore restored =
        files::RestoreTable(r.run, data, contents.folder, old, contents.tables[0]);
    ASSERT_EQ(restored.result, files::TableRestore::Result::Restored) << restored.reason;
  });
  EXPECT_EQ(ReadFile(data + "/kunden.dbf"), "KUNDEN GESICHERT");
  EXPECT_EQ(ReadFile(old + "/kunden.dbf"), "KUNDEN JETZT");
  EXPECT_FALSE(fs::exists(old + "/kunden.smt"));
}

}  // namespace
