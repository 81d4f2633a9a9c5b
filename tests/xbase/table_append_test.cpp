// Table::AppendRecords and Table::StoreMemo against Append, SetValue and Post: the same records
// appended both ways must leave the same data, memo and index files, with or without tags,
// exclusive or shared.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/conversion.h"
#include "xbase/environment.h"
#include "xbase/error.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

// 7919 shares no factor with 3000, so (i * 7919) % kRecords in RecordValues runs through 0 to 2999
// without a repeat, and out of order: i = 1 gives 1919, i = 2 gives 838. Another count needs the
// same property if NR is to stay distinct.
constexpr int kRecords = 3000;

struct Values {
  double nr;
  std::string name;
  xbase::Value datum;
  xbase::Value memo;
  xbase::Value aktiv;
};

// Depends on i alone, so both halves of the test get identical input. The divisors 5, 3 and 4
// spread the nulls so that they meet in varying combinations; i = 0 has date, memo and flag all
// null.
Values RecordValues(int i) {
  Values v;
  v.nr = static_cast<double>((i * 7919) % kRecords);
  // With 97 names the NAME tag gets duplicates: records i = 0 and i = 485 are both "Name 0" with a
  // null date, so their keys are equal.
  v.name = "Name " + std::to_string(i % 97);
  v.datum = i % 5 == 0 ? xbase::Value(xbase::Null{}) : xbase::Value(xbase::Date{2451545 + i});
  // The length is never 0 here: i % 150 is 0 only for multiples of 150, which are multiples of 3
  // and so already null.
  v.memo = i % 3 == 0 ? xbase::Value(xbase::Null{})
                      : xbase::Value(std::string(static_cast<size_t>(i % 150), 'm'));
  v.aktiv = i % 4 == 0 ? xbase::Value(xbase::Null{}) : xbase::Value(i % 2 == 0);
  return v;
}

// CreateExec must come before Open, and the tags are added while the table is still empty, so the
// appends themselves have to maintain the index.
void Create(xbase::Table& table, const std::string& folder, const std::string& stem, bool tags,
            bool exclusive) {
  table.CreateNew(folder + "/" + stem, xbase::kDriverNsx, 5);
  table.CreateField("NR", "N", 6, 0);
  table.CreateField("NAME", "C", 12, 0);
  table.CreateField("DATUM", "D", 8, 0);
  table.CreateField("NOTIZ", "M", 10, 0);
  table.CreateField("AKTIV", "L", 1, 0);
  table.CreateExec();
  table.SetDatabaseName(folder);
  table.SetTableName(stem + ".dbf");
  table.SetExclusive(exclusive);
  table.Open();
  if (tags) {
    table.IndexTag("", "NR", "str(NR,6)", 0, false, "");
    table.IndexTag("", "NAME", "upper(NAME)+dtos(DATUM)", 0, true, "");
  }
}

// The three files, the date of the last change in the data file's header left out.
std::string Files(const std::string& folder, const std::string& stem) {
  // The length stays the same when the three date bytes are blanked, so a difference in file size
  // still shows. A missing index becomes a fixed text, so an index written by one way only also
  // counts as a difference.
  std::string dbf = ReadFile(folder + "/" + stem + ".dbf");
  dbf.replace(1, 3, "   ");
  const std::string index = folder + "/" + stem + ".nsx";
  return dbf + "|" + ReadFile(folder + "/" + stem + ".smt") + "|" +
         (std::filesystem::exists(index) ? ReadFile(index) : std::string("kein Index"));
}

struct Mode {
  const char* what;
  bool tags;
  bool exclusive;
};

TEST(TableAppend, AppendRecordsLeavesTheFilesOfAppendSetValueAndPost) {
  const Mode modes[] = {{"exclusive, no tag", false, true},
                        {"exclusive, two tags", true, true},
                        {"shared, two tags", true, false},
                        {"shared, no tag", false, false}};
  for (const Mode& mode : modes) {
    // Both tables of a mode lie in one fresh folder under different stems; the first is closed
    // before the second is created.
    SCOPED_TRACE(mode.what);
    TempDir dir;
    xbase::Environment env;
    {
      xbase::Table table(env);
      Create(table, dir.path(), "posted", mode.tags, mode.exclusive);
      for (int i = 0; i < kRecords; ++i) {
        const Values v = RecordValues(i);
        table.Append();
        table.SetValue("NR", v.nr);
        table.SetValue("NAME", v.name);
        table.SetValue("DATUM", v.datum);
        table.SetValue("NOTIZ", v.memo);
        table.SetValue("AKTIV", v.aktiv);
        table.Post();
      }
      table.Close();
    }
    {
      xbase::Table table(env);
      Create(table, dir.path(), "block", mode.tags, mode.exclusive);
      ASSERT_TRUE(table.CanAppendRecords());
      const std::vector<xbase::FieldDef>& fields = table.Layout().fields();
      const uint32_t length = table.Layout().record_length();
      // Blanks are the starting state of a record: the first byte, before the first field's
      // offset, is then the mark for "not deleted", and a memo field that is never filled stays
      // blank.
      std::vector<uint8_t> records(size_t{kRecords} * length, ' ');
      for (int i = 0; i < kRecords; ++i) {
        const Values v = RecordValues(i);
        uint8_t* record = records.data() + size_t(i) * length;
        xbase::EncodeField(fields[0], v.nr, record + fields[0].offset);
        xbase::EncodeField(fields[1], v.name, record + fields[1].offset);
        xbase::EncodeField(fields[2], v.datum, record + fields[2].offset);
        // Memos are stored in record order, as the first loop posts them, because the memo files
        // are compared byte for byte.
        if (const auto* text = std::get_if<std::string>(&v.memo)) {
          table.StoreMemo(*text, record + fields[3].offset);
        }
        xbase::EncodeField(fields[4], v.aktiv, record + fields[4].offset);
      }
      // In three calls of different sizes, the last a single record.
      table.AppendRecords(records.data(), 1000);
      // 1000 + 1999 + 1 = 3000 records; this block starts at record index 1000 and ends at 2998.
      table.AppendRecords(records.data() + size_t{1000} * length, kRecords - 1001);
      table.AppendRecords(records.data() + size_t{kRecords - 1} * length, 1);
      // The table must stand on the last appended record, whose memo has 2999 % 150 = 149 letters.
      EXPECT_EQ(table.RecNo(), static_cast<uint32_t>(kRecords));
      EXPECT_EQ(table.RecCount(), static_cast<uint32_t>(kRecords));
      EXPECT_EQ(table.AsString("NOTIZ"), std::string((kRecords - 1) % 150, 'm'));
      EXPECT_TRUE(xbase::CheckTableIndex(table).empty());
      table.Close();
    }
    // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a mismatch from printing both binary
    // files.
    EXPECT_TRUE(Files(dir.path(), "block") == Files(dir.path(), "posted"));
  }
}

}  // namespace
