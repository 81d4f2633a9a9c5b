// A copy through a power cut right after it: the copy, and a folder made for it, are on the
// disk as the program left them, whatever flushes of a whole run happen to follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "platform/fs.h"
#include "support/power_cut_file_system.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PowerCutFileSystem;

TEST(PlatformPowerCutTest, ACopyAndTheFoldersMadeForItOutlastACut) {
  struct Case {
    const char* name;
    const char* target;  // relative to the test folder; its folders are made first
    bool replace;        // a file of that name is there before
  } cases[] = {
      {"neue Datei", "ziel/kopie.dbf", false},
      {"ersetzte Datei", "ziel/kopie.dbf", true},
      {"neue Ordner", "sich/2026/M02/kopie.dbf", false},
  };
  const std::string content(10000, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    std::ofstream(dir / "quelle.dbf", std::ios::binary) << content;
    fs::create_directories(dir / "ziel");
    if (c.replace) std::ofstream(dir / c.target, std::ios::binary) << "alt";
    const std::string target = dir / c.target;
    PowerCutFileSystem disk(dir.path(), {});
    {
      platform::FileSystemScope scope(disk);
      ASSERT_TRUE(platform::ForceDirectories(fs::path(target).parent_path().string()));
      ASSERT_TRUE(platform::CopyFile(dir / "quelle.dbf", target, /*fail_if_exists=*/false));
    }
    disk.CutNow();
    disk.Materialize();
    ASSERT_TRUE(fs::exists(target));
    std::ifstream in(target, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(now, content);
  }
}

}  // namespace
