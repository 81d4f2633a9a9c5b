// CopyFile names why it failed: the error of the step that failed, from the file system, on
// every system (errno is not part of the file system's answer; on Windows nothing sets it).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/fs.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FaultyFileSystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Makes one step of a copy fail per case, by running platform::CopyFile under a FaultyFileSystem,
// and checks that the error put into the fault comes back through the error argument while the
// target folder stays as it was.
TEST(CopyFileTest, AFailureGivesTheErrorOfTheStepThatFailed) {
  struct Case {
    const char* name;
    unsigned kinds;
    const char* path_part;
    int error;
  } cases[] = {
      {"no room for the copy", FaultyFileSystem::kCreate, "/z/", ENOSPC},
      {"no room for its bytes", FaultyFileSystem::kWrite, "/z/", ENOSPC},
      {"the source cannot be read", FaultyFileSystem::kRead, "quelle.dbf", EIO},
      {"the copy cannot be flushed", FaultyFileSystem::kFlush, ".tmp", EIO},
      {"the copy cannot take the target's name", FaultyFileSystem::kRename, "ziel.dbf", EIO},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "quelle.dbf", "QUELLE");
    // The target sits in its own subfolder so that the path part "/z/" fits the copy but not the
    // source beside it, and so that the listing below holds the target alone.
    WriteFile(dir / "z/ziel.dbf", "ALT");
    FaultyFileSystem::Fault fault;
    fault.kinds = c.kinds;
    fault.fail_at = 1;
    fault.error = c.error;
    fault.path_part = c.path_part;
    FaultyFileSystem disk(fault);
    int error = 0;
    {
      // The block ends the scope's life before the folder is read back, so the copy is the one
      // operation done inside it.
      platform::FileSystemScope scope(disk);
      EXPECT_FALSE(platform::CopyFile(dir / "quelle.dbf", dir / "z/ziel.dbf", false, {}, &error))
          << c.name;
    }
    // Shows that the planned fault really struck; a refusal for another reason would leave the
    // case untested.
    EXPECT_TRUE(disk.failed()) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    // The target as it was, and no temporary file left behind.
    EXPECT_EQ(ReadFile(dir / "z/ziel.dbf"), "ALT") << c.name;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "z")) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"ziel.dbf"}) << c.name;
  }
}

TEST(CopyFileTest, ATargetThatMayNotBeReplacedIsNamedSo) {
  TempDir dir;
  WriteFile(dir / "quelle.dbf", "QUELLE");
  WriteFile(dir / "ziel.dbf", "ALT");
  fs::create_directories(dir / "ordner");
  int error = 0;
  EXPECT_FALSE(platform::CopyFile(dir / "quelle.dbf", dir / "ziel.dbf", true, {}, &error));
  EXPECT_EQ(error, EEXIST);
  // Cleared so that the next code has to come from the next call and not from the one before.
  error = 0;
  EXPECT_FALSE(platform::CopyFile(dir / "quelle.dbf", dir / "ordner", false, {}, &error));
  EXPECT_EQ(error, EISDIR);
  error = 0;
  EXPECT_FALSE(platform::CopyFile(dir / "fehlt.dbf", dir / "ziel.dbf", false, {}, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(ReadFile(dir / "ziel.dbf"), "ALT");
}

}  // namespace
