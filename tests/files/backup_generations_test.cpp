// Backup generations: which folder names are generations, which are complete, the name a new
// run takes, and which generations the pruning removes.
#include "files/backup_generations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(BackupGenerationsTest, GenerationNames) {
  struct Case {
    const char* name;
    bool generation;
  } cases[] = {
      {"2026-12-18_09-50-12", true},
      {"2026-12-18_09-50-12-2", true},
      {"2026-12-18_09-50-12-", false},
      {"2026-12-18_09-50-12x", false},
      {"2026-12-18 09-50-12", false},
      {"M02", false},
      {"", false},
      {"2026-12-18", false},
  };
  for (const Case& c : cases) EXPECT_EQ(files::IsGenerationName(c.name), c.generation) << c.name;
}

// A generation with a manifest per folder; `complete_client` false leaves the client's
// backup without its closing line.
void WriteGeneration(const std::string& root, const std::string& name, int64_t written,
                     bool complete_main, bool complete_client) {
  const std::string folder = root + "/" + name;
  fs::create_directories(folder + "/M02");
  WriteFile(folder + "/artikel.dbf", name);
  WriteFile(folder + "/M02/artikel.dbf", name);
  std::string failure;
  ASSERT_TRUE(files::WriteCompleteManifest(folder, "/daten", written, {"artikel.dbf"}, &failure))
      << failure;
  ASSERT_TRUE(
      files::WriteCompleteManifest(folder + "/M02", "/m2", written, {"artikel.dbf"}, &failure));
  if (!complete_main) {
    ASSERT_TRUE(files::WriteBackupManifest(folder, {written, "/daten", {}}, false, &failure));
  }
  if (!complete_client) {
    ASSERT_TRUE(files::WriteBackupManifest(folder + "/M02", {written, "/m2", {}}, false, &failure));
  }
}

std::vector<std::string> Names(const std::string& root) {
  std::vector<std::string> names;
  for (const files::Generation& g : files::ListGenerations(root)) names.push_back(g.name);
  return names;
}

TEST(BackupGenerationsTest, PruningKeepsTheNewestTwoCompleteOnesAndEverythingAfterThem) {
  TempDir dir;
  const std::string root = dir / "sich";
  // Oldest first; c and e are incomplete (e only in its client's backup).
  WriteGeneration(root, "2026-01-01_00-00-00", 100, true, true);   // a
  WriteGeneration(root, "2026-01-02_00-00-00", 200, true, true);   // b
  WriteGeneration(root, "2026-01-03_00-00-00", 300, false, true);  // c
  WriteGeneration(root, "2026-01-04_00-00-00", 400, true, true);   // d
  WriteGeneration(root, "2026-01-05_00-00-00", 500, true, false);  // e
  WriteGeneration(root, "2026-01-06_00-00-00", 600, true, true);   // f
  fs::create_directories(root + "/M02");  // a backup from before generations stays
  WriteFile(root + "/artikel.dbf", "alt");

  const std::vector<files::Generation> listed = files::ListGenerations(root);
  ASSERT_EQ(listed.size(), 6u);
  EXPECT_FALSE(listed[2].complete);
  EXPECT_FALSE(listed[2].main_complete);
  EXPECT_FALSE(listed[4].complete);
  EXPECT_TRUE(listed[4].main_complete);
  EXPECT_EQ(files::NewestComplete(root)->name, "2026-01-06_00-00-00");
  EXPECT_EQ(files::NewestComplete(root, "2026-01-06_00-00-00")->name, "2026-01-04_00-00-00");

  // The run of b is the one at work: its generation stays whatever its age.
  const std::vector<std::string> removed = files::PruneGenerations(root, "2026-01-02_00-00-00");
  EXPECT_EQ(removed, (std::vector<std::string>{"2026-01-01_00-00-00", "2026-01-03_00-00-00"}));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"2026-01-02_00-00-00", "2026-01-04_00-00-00",
                                                   "2026-01-05_00-00-00", "2026-01-06_00-00-00"}));
  EXPECT_TRUE(fs::exists(root + "/artikel.dbf"));
  EXPECT_TRUE(fs::exists(root + "/M02"));

  // Two complete ones or fewer: nothing goes.
  TempDir few;
  WriteGeneration(few / "sich", "2026-01-01_00-00-00", 100, false, true);
  WriteGeneration(few / "sich", "2026-01-02_00-00-00", 200, true, true);
  WriteGeneration(few / "sich", "2026-01-03_00-00-00", 300, true, true);
  EXPECT_TRUE(files::PruneGenerations(few / "sich", "").empty());
  EXPECT_EQ(Names(few / "sich").size(), 3u);
}

TEST(BackupGenerationsTest, ANewRunTakesAFreeNameAndNeverAnotherRunsBackup) {
  TempDir dir;
  const std::string root = dir / "sich";
  const std::string id = "2026-12-18_09-50-12";
  EXPECT_EQ(files::FreeGenerationName(root, id), id);
  WriteGeneration(root, id, 1, false, true);  // another run's backup, even an incomplete one
  EXPECT_EQ(files::FreeGenerationName(root, id), id + "-2");
  fs::create_directories(root + "/" + id + "-2");  // a folder without any manifest may be taken
  EXPECT_EQ(files::FreeGenerationName(root, id), id + "-2");
  EXPECT_EQ(files::BackupFolderOf(root, "", ""), root);
  EXPECT_EQ(files::BackupFolderOf(root, id, "M02"), root + "/" + id + "/M02");
}

}  // namespace
