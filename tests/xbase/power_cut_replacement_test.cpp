// A table replaced by a pack, through a power cut right after its component closed: the disk
// holds the new table whole, whatever flushes of a whole run happen to follow.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "support/old_table.h"
#include "support/power_cut_file_system.h"
#include "support/temp_dir.h"
#include "xbase/table.h"

namespace {

TEST(ReplacementPowerCutTest, APackedTableIsOnTheDiskOnceItsComponentClosed) {
  testing_support::TempDir dir;
  testing_support::WriteOldTable(dir.path(), 9);
  testing_support::PowerCutFileSystem disk(dir.path(), {});
  uint32_t packed = 0;
  {
    platform::FileSystemScope scope(disk);
    xbase::Environment env;
    xbase::Table t(env);
    testing_support::OpenTable(t, dir.path(), "alt", true);
    const uint32_t before = t.RecCount();
    t.Pack();
    packed = t.RecCount();
    ASSERT_LT(packed, before);  // the old table has deleted records to pack away
    t.Close();
  }
  disk.CutNow();
  disk.Materialize();
  xbase::Environment env;
  env.Deleted = false;
  xbase::Table t(env);
  testing_support::OpenTable(t, dir.path(), "alt", false);
  EXPECT_EQ(t.RecCount(), packed);
  uint32_t read = 0;
  for (t.First(); !t.Eof(); t.Next()) ++read;
  EXPECT_EQ(read, packed);
}

}  // namespace
