// On Windows the file system matches names without regard to case itself: ResolvePath passes
// a path through, and every spelling reaches the one file.
#include <gtest/gtest.h>

#include <string>

#include "platform/file.h"
#include "platform/fs.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

TEST(ResolvePathTest, PassesPathsThroughAndEverySpellingReachesTheFile) {
  TempDir dir;
  WriteFile(dir / "Daten/Ärger.dbf", "a");
  platform::File file;
  ASSERT_TRUE(file.Open(dir / "Daten/Ärger.dbf", platform::OpenMode::ReadOnly));
  for (const std::string& spelling :
       {std::string("DATEN/ÄRGER.DBF"), std::string("daten\\ärger.dbf"), std::string("daten/")}) {
    EXPECT_EQ(platform::ResolvePath(dir / spelling), dir / spelling);
  }
  EXPECT_TRUE(file.IsSameFileAs(dir / "DATEN/ÄRGER.DBF"));
  EXPECT_TRUE(file.IsSameFileAs(dir / "daten\\ärger.dbf"));
  EXPECT_FALSE(file.IsSameFileAs(dir / "daten/aerger.dbf"));
  EXPECT_EQ(platform::ResolvePath(""), "");
}

}  // namespace
