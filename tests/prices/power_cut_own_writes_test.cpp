// The list of the price files this program wrote, through a power cut right after it was
// noted: the mark is on the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "prices/own_writes.h"
#include "support/power_cut_file_system.h"
#include "support/temp_dir.h"

namespace {

TEST(OwnWritesPowerCutTest, ANotedFileIsKnownAfterACut) {
  testing_support::TempDir dir;
  const std::string backup = dir / "preise/sich";
  std::filesystem::create_directories(backup);
  const std::string supplier = dir / "preise/ABzu.dbf";
  std::ofstream(supplier, std::ios::binary) << std::string(3000, 'p');
  testing_support::PowerCutFileSystem disk(dir.path(), {});
  {
    platform::FileSystemScope scope(disk);
    ASSERT_TRUE(prices::NoteOwnWrite(backup, "ABzu.dbf", supplier));
  }
  disk.CutNow();
  disk.Materialize();
  EXPECT_TRUE(prices::WrittenByUsUnchanged(backup, "ABzu.dbf", supplier));
}

}  // namespace
