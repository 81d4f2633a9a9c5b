// The run marker and the backup manifest through a power cut right after they were written:
// what the disk keeps must say what the program last said, whatever other flushes of a whole
// run happen to follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/backup_manifest.h"
#include "files/run_marker.h"
#include "platform/file_system.h"
#include "support/power_cut_file_system.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using files::RunMarker;
using testing_support::PowerCutFileSystem;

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

}  // namespace
