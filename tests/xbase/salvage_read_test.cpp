// The salvage read over more than one block of records: the record walk and the block path see
// the same records, in order, across block boundaries, whatever the header's count says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/bytes.h"
#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/salvage_read.h"
#include "xbase/table.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 2500;  // of 1001 bytes: about 2.4 MB, three blocks

void WriteWide(const std::string& folder) {
  xbase::Environment env;
  xbase::Table t(env);
  t.CreateNew(folder + "/breit", xbase::kDriverNsx, 2);
  t.CreateField("NR", "N", 6, 0);
  t.CreateField("TEXT", "C", 994, 0);
  t.CreateExec();
  t.SetDatabaseName(folder);
  t.SetTableName("breit");
  t.SetExclusive(true);
  t.Open();
  for (int i = 1; i <= kRecords; ++i) {
    t.Append();
    t.SetValue("NR", static_cast<double>(i));
    t.SetValue("TEXT", "Satz " + std::to_string(i));
    t.Post();
  }
  t.Close();
}

void SetHeaderCount(const std::string& dbf, uint32_t count) {
  std::string content = testing_support::ReadFile(dbf);
  base::WriteLe32(reinterpret_cast<uint8_t*>(content.data()) + 4, count);
  testing_support::WriteFile(dbf, content);
}

TEST(SalvageRead, WalksEveryWholeRecordAcrossBlocksWhateverTheHeaderSays) {
  testing_support::TempDir dir;
  const std::string folder = dir.path();
  WriteWide(folder);
  const std::string dbf = folder + "/breit.dbf";
  SetHeaderCount(dbf, 1000);                           // the last 1500 records hidden
  fs::resize_file(dbf, fs::file_size(dbf) - 1 - 500);  // end mark and half of the last gone

  xbase::SalvageSource source(folder, "BREIT.DBF");
  const xbase::SalvageReport& report = source.report();
  EXPECT_EQ(report.header_count, 1000u);
  EXPECT_EQ(report.records, uint32_t{kRecords - 1});
  EXPECT_EQ(report.cut_record, uint32_t{kRecords});
  EXPECT_EQ(report.cut_bytes, 501u);
  EXPECT_FALSE(report.end_mark);
  EXPECT_EQ(source.CountLiveRecords(), uint32_t{kRecords - 1});

  uint32_t n = 0;
  while (source.Next()) {
    ++n;
    ASSERT_EQ(source.RecNo(), n);
    ASSERT_EQ(source.GetValue(0), xbase::Value(static_cast<double>(n)));
    ASSERT_EQ(source.GetValue(1), xbase::Value("Satz " + std::to_string(n)));
  }
  EXPECT_EQ(n, uint32_t{kRecords - 1});
  EXPECT_FALSE(source.Next());  // stays at the end

  // Blocks, then single records after a block: the walk goes on behind the block.
  source.Rewind();
  const xbase::SalvageSource::Block first = source.NextBlock();
  ASSERT_GT(first.count, 0u);
  ASSERT_LT(first.count, uint32_t{kRecords - 1});
  EXPECT_EQ(first.first, 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.data) + 1, 6), "     1");
  ASSERT_TRUE(source.Next());
  EXPECT_EQ(source.RecNo(), first.count + 1);
  EXPECT_EQ(source.GetValue(0), xbase::Value(static_cast<double>(first.count + 1)));
  uint32_t next = source.RecNo() + 1;
  for (auto block = source.NextBlock(); block.count != 0; block = source.NextBlock()) {
    EXPECT_EQ(block.first, next);
    next += block.count;
  }
  EXPECT_EQ(next, uint32_t{kRecords});
}

// What cannot be salvaged is an error of its own kind: a header that cannot be read is damage,
// a missing file is not.
TEST(SalvageRead, AHeaderThatCannotBeReadIsDamageAndAMissingFileIsNone) {
  testing_support::TempDir dir;
  const std::string folder = dir.path();
  testing_support::WriteFile(folder + "/leer.dbf", "");
  try {
    xbase::SalvageSource source(folder, "leer.dbf");
    ADD_FAILURE() << "an empty file was read";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt);
  }
  try {
    xbase::SalvageSource source(folder, "fehlt.dbf");
    ADD_FAILURE() << "a missing file was read";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Io);
  }
}

}  // namespace
