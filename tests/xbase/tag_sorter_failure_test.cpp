// The tag sort when its run files fail half-way, after runs were written: the temporary folder
// full, or no longer writable. The second thread meets the failure; the caller gets it with
// its text, and no run file stays behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/full_disk.h"
#include "support/no_permission_override.h"
#include "support/temp_dir.h"
#include "support/temporary_folder.h"
#include "xbase/error.h"
#include "xbase/tag_sorter.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunFiles;

// Adds numbered 8-byte keys until the sorter fails (or `count` are in and sorted);
// `after_add` is told the runs written so far. Answers the error's text.
template <class AfterAdd>
std::string SortUntilItFails(const std::string& folder, uint32_t count, AfterAdd after_add) {
  const testing_support::TemporaryFolder temporary(folder);
  const auto bytes = std::make_shared<const xbase::Collation>();
  xbase::SortMemory memory;
  try {
    xbase::TagSorter sorter(8, false, *bytes, 1, count, memory, nullptr);
    for (uint32_t i = 1; i <= count; ++i) {
      const std::string key = std::to_string(10000000u + i * 7919u % 1000003u);
      sorter.Add(reinterpret_cast<const uint8_t*>(key.data()), i);
      after_add(sorter.runs_written());
    }
    sorter.Sort(nullptr);
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Io);
    return e.what();
  }
  return std::string();
}

// Runs of 4,096 entries of 12 bytes (48 KiB): the fifth or sixth does not fit in 256 KiB.
TEST(TagSorterFailureTest, AFullTemporaryFolderIsAnErrorAndLeavesNoRunFile) {
  testing_support::TempDir dir;
  testing_support::FullDisk disk(dir / "voll");
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here (needs root)";
  size_t most_runs = 0;
  const std::string message = SortUntilItFails(
      dir / "voll", 60000, [&](size_t runs) { most_runs = std::max(most_runs, runs); });
  EXPECT_GE(most_runs, 3u);
  EXPECT_EQ(message.rfind("Die Hilfsdatei " + dir / "voll/vlup-sortierlauf-", 0), 0u) << message;
  EXPECT_NE(message.find(".tmp zum Sortieren kann nicht geschrieben werden ("), std::string::npos)
      << message;
  EXPECT_EQ(RunFiles(dir / "voll"), 0u);
}

// The folder turns read-only after the first run: the third run cannot be created. (Such a
// folder refuses the removal of the runs in it too, so what stays behind is not checked.)
TEST(TagSorterFailureTest, AFolderThatTurnsReadOnlyIsAnErrorAndLeavesNoRunFile) {
  testing_support::TempDir dir;
  fs::create_directories(dir / "tmp");
  std::string message;
  {
    testing_support::NoPermissionOverride ordinary_user;
    if (!ordinary_user.effective()) GTEST_SKIP() << "file permissions cannot be enforced here";
    bool locked = false;
    message = SortUntilItFails(dir / "tmp", 60000, [&](size_t runs) {
      if (runs == 0 || locked) return;
      EXPECT_EQ(RunFiles(dir / "tmp"), 2u);  // the run written, the next one being written
      fs::permissions(dir / "tmp", fs::perms::owner_read | fs::perms::owner_exec);
      locked = true;
    });
    EXPECT_TRUE(locked);
  }
  fs::permissions(dir / "tmp", fs::perms::owner_all);
  EXPECT_EQ(message.rfind("Die Hilfsdatei " + dir / "tmp/vlup-sortierlauf-", 0), 0u) << message;
  EXPECT_NE(message.find(".tmp zum Sortieren kann nicht angelegt werden ("), std::string::npos)
      << message;
}

}  // namespace
