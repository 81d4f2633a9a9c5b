// TempTableErzeugen: a new empty table with the fields of a template, which replaces an
// earlier table of that name only when TempTable closes it.
#include <gtest/gtest.h>

#include <filesystem>

#include "price_setup.h"

namespace {

using prices_test::Column;
using testing_support::ReadFile;
using testing_support::ReadTable;

namespace fs = std::filesystem;

TEST(TempTableErzeugen, CopiesEveryFieldAndReplacesTheEarlierTableWhenClosed) {
  testing_support::EngineRun t;
  const std::string folder = t.dir / "preise";
  const std::vector<Column> fields = {
      {"CODE", 'C', 6, 0},  {"PREIS", 'N', 9, 2},  {"MENGE", 'N', 4, 0},         {"LAB", 'D', 8, 0},
      {"AKTIV", 'L', 1, 0}, {"NOTIZ", 'M', 10, 0}, {"BESCHREIBUNG2", 'C', 30, 0}};
  testing_support::WriteTable(t.dir / "vorlage", "vorlage", {fields, {}, {}, {}});
  const std::vector<Column> old = {{"ALT", 'C', 3, 0}};
  testing_support::WriteTable(folder, "ABTEST", {old, {{std::string("x")}}, {}, {}});
  testing_support::WriteFile(folder + "/ABTEST.NSX", "index from before");
  const std::string old_data = ReadFile(folder + "/ABTEST.dbf");

  xbase::Table tmpl(t.run.TableEnv);
  tmpl.SetDatabaseName(t.dir / "vorlage");
  tmpl.SetTableName("VORLAGE.DBF");
  tmpl.Open();

  t.run.TempTableErzeugen(tmpl, folder, "abtest");

  xbase::Table& made = t.run.TempTable;
  ASSERT_TRUE(made.Active());
  EXPECT_TRUE(made.Exclusive());
  EXPECT_EQ(made.RecCount(), 0u);
  ASSERT_EQ(made.FieldCount(), static_cast<int>(fields.size()));
  for (int i = 0; i < made.FieldCount(); ++i) {
    const std::string name = made.FieldName(i);
    EXPECT_EQ(
        (Column{name, made.FieldType(name)[0], made.FieldWidth(name), made.FieldDecimals(name)}),
        fields[static_cast<size_t>(i)]);
  }
  // Until TempTable closes, the earlier table is still there as it was.
  EXPECT_EQ(ReadFile(folder + "/ABTEST.dbf"), old_data);
  EXPECT_TRUE(fs::exists(folder + "/ABTEST.NSX"));

  made.Close();
  EXPECT_EQ(ReadTable(folder, "abtest.dbf").columns, fields);
  EXPECT_EQ(ReadTable(folder, "abtest.dbf").rec_count, 0u);
  EXPECT_FALSE(fs::exists(folder + "/ABTEST.NSX"));
  int tables = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    tables += name == "ABTEST.dbf" || name == "abtest.dbf" ? 1 : 0;
  }
  EXPECT_EQ(tables, 1);  // the earlier file's spelling is kept, no second file
}

}  // namespace
