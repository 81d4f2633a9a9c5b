// A scratch file (the tag sort's runs): written and read like any file, refused over an
// existing one, and gone once closed; on POSIX without a name from the start, so that a killed
// process leaves nothing behind (Windows keeps the name until the last handle goes).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(TemporaryFileTest, WorksLikeAFileAndIsGoneOnceClosed) {
  TempDir dir;
  const std::string path = dir / "lauf.tmp";
  platform::File file;
  ASSERT_TRUE(file.Open(path, platform::OpenMode::CreateTemporary)) << file.error();
#ifdef _WIN32
  EXPECT_TRUE(fs::exists(path));
#else
  EXPECT_FALSE(fs::exists(path));
#endif
  const std::string text(5000, 'x');
  ASSERT_TRUE(file.WriteAt(100, text.data(), text.size()));
  std::string back(text.size(), ' ');
  size_t got = 0;
  ASSERT_TRUE(file.ReadAt(100, back.data(), back.size(), &got));
  EXPECT_EQ(got, text.size());
  EXPECT_EQ(back, text);
  file.Close();
  EXPECT_FALSE(fs::exists(path));

  WriteFile(path, "schon da");
  platform::File other;
  EXPECT_FALSE(other.Open(path, platform::OpenMode::CreateTemporary));
  EXPECT_EQ(other.error(), EEXIST);
  EXPECT_EQ(ReadFile(path), "schon da");
}

}  // namespace
