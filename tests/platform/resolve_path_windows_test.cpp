// On Windows the file system matches names without regard to case itself: every spelling
// reaches the one file, and ResolvePath gives the spelling on disk for what the user sees.
#include <gtest/gtest.h>

#include <string>

#include "platform/file.h"
#include "platform/fs.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(ResolvePathTest, EverySpellingReachesTheFileAndResolvesToTheOneOnDisk) {
  TempDir dir;
  ASSERT_TRUE(platform::ForceDirectories(dir / "Daten"));
  platform::File file;  // the name through the platform: the C library's would be ANSI
  ASSERT_TRUE(file.Open(dir / "Daten/Ärger.dbf", platform::OpenMode::CreateNew));
  const std::string base = platform::ResolvePath(dir.path());
  struct Case {
    const char* asked;
    const char* resolved;
  } cases[] = {
      {"DATEN/ÄRGER.DBF", "Daten/Ärger.dbf"},
      {"daten\\ärger.dbf", "Daten\\Ärger.dbf"},  // the separators stay as given
      {"daten/", "Daten/"},
      {"DATEN/neu/ÄRGER.DBF", "Daten/neu/ÄRGER.DBF"},  // below a missing part: as given
      {"daten/./ärger.dbf", "Daten/./Ärger.dbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ResolvePath(dir / c.asked), base + "/" + c.resolved) << c.asked;
  }
  EXPECT_TRUE(file.IsSameFileAs(dir / "DATEN/ÄRGER.DBF"));
  EXPECT_TRUE(file.IsSameFileAs(dir / "daten\\ärger.dbf"));
  EXPECT_FALSE(file.IsSameFileAs(dir / "daten/aerger.dbf"));
  EXPECT_EQ(platform::ResolvePath(""), "");
}

}  // namespace
