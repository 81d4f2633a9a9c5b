// Whole-table rewrites with an index: Pack rebuilds every tag for the packed records, and
// CreateExec over an indexed table replaces the old index by the tags made on the new table
// (or by none), together with the data file, when the component closes the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace fs = std::filesystem;

namespace {

void OpenArtikel(xbase::Table& t, const std::string& folder, bool exclusive) {
  t.SetDatabaseName(folder);
  t.SetTableName("artikel");
  t.SetExclusive(exclusive);
  t.Open();
}

// 30 articles "A01".."A30" with prices 30..1; every third one is marked deleted. Tags: NR on
// the number text (FOR .not. DELETED()), PREIS on the bare price, descending.
void WriteArtikel(const std::string& folder) {
  xbase::Environment env;
  xbase::Table t(env);
  t.CreateNew(folder + "/artikel", xbase::kDriverNsx, 3);
  t.CreateField("NR", "C", 3, 0);
  t.CreateField("PREIS", "N", 7, 2);
  t.CreateField("NOTIZ", "M", 10, 0);
  t.CreateExec();
  OpenArtikel(t, folder, true);
  t.IndexTag("", "NR", "NR", 0, false, ".not. DELETED()");
  t.IndexTag("", "PREIS", "PREIS", 0, true, "");
  for (int i = 1; i <= 30; ++i) {
    t.Append();
    t.SetValue("NR", std::string(i < 10 ? "A0" : "A") + std::to_string(i));
    t.SetValue("PREIS", static_cast<double>(31 - i));
    t.SetValue("NOTIZ", std::string(static_cast<size_t>(i) * 10, 'n'));
    t.Post();
    if (i % 3 == 0) t.Delete();
  }
}

std::vector<std::string> Column(xbase::Table& t, const std::string& tag, const std::string& field) {
  t.SetIndexName(tag);
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsString(field));
  t.SetIndexName("");
  return out;
}

std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".new") != std::string::npos || name.find(".pack") != std::string::npos ||
        name.find(".replace") != std::string::npos) {
      out.push_back(name);
    }
  }
  return out;
}

TEST(TableIndexRewrite, PackRebuildsEveryTag) {
  testing_support::TempDir dir;
  WriteArtikel(dir.path());
  xbase::Environment env;
  env.Deleted = false;  // nothing hides the deleted records: only the pack removes them
  std::vector<std::string> kept;
  for (int i = 1; i <= 30; ++i) {
    if (i % 3 != 0) kept.push_back(std::string(i < 10 ? "A0" : "A") + std::to_string(i));
  }
  std::vector<std::string> by_price = kept;  // descending price = ascending number
  xbase::Table t(env);
  OpenArtikel(t, dir.path(), true);
  t.SetIndexName("PREIS");
  t.Pack();
  // At once on the packed table, and after the replacement.
  EXPECT_EQ(t.RecCount(), 20u);
  EXPECT_EQ(t.IndexName(), "PREIS");
  EXPECT_EQ(Column(t, "PREIS", "NR"), by_price);
  EXPECT_EQ(Column(t, "NR", "NR"), kept);
  EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
  t.Close();
  EXPECT_TRUE(Leftovers(dir.path()).empty());
  OpenArtikel(t, dir.path(), false);
  EXPECT_EQ(Column(t, "NR", "NR"), kept);
  EXPECT_EQ(Column(t, "PREIS", "NR"), by_price);
  t.SetIndexName("NR");
  t.First();
  t.Skip(19);
  EXPECT_EQ(t.AsString("NR"), "A29");
  EXPECT_EQ(t.AsString("NOTIZ"), std::string(290, 'n'));
  EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
}

struct Recreate {
  const char* what;
  bool tags_before_records;  // the price list way; else the structure update's way
  bool with_tags;
};

class TableIndexRecreate : public testing::TestWithParam<Recreate> {};

TEST_P(TableIndexRecreate, TheNewIndexReplacesTheOldOneAtClose) {
  const Recreate& c = GetParam();
  testing_support::TempDir dir;
  WriteArtikel(dir.path());
  const std::string old_nsx = testing_support::ReadFile(dir / "artikel.nsx");

  xbase::Environment env;
  xbase::Table t(env);
  t.CreateNew(dir / "artikel", xbase::kDriverNsx, 2);
  t.CreateField("NR", "C", 5, 0);
  t.CreateField("MENGE", "N", 4, 0);
  t.CreateExec();
  OpenArtikel(t, dir.path(), true);
  EXPECT_TRUE(t.IndexDefs().empty());  // the old tags do not belong to the new table
  auto tags = [&] {
    if (!c.with_tags) return;
    t.IndexTag("", "MENGE", "MENGE", 0, false, ".not. DELETED()");
    t.IndexTag("", "NR", "upper(NR)", 1, false, "");
  };
  if (c.tags_before_records) tags();
  for (int i = 1; i <= 12; ++i) {
    t.Append();
    t.SetValue("NR", "b" + std::to_string(i));
    t.SetValue("MENGE", static_cast<double>(i % 4));
    t.Post();
  }
  if (!c.tags_before_records) tags();
  // Until the close the old table and its index are untouched.
  EXPECT_EQ(testing_support::ReadFile(dir / "artikel.nsx"), old_nsx);
  t.Close();
  EXPECT_TRUE(Leftovers(dir.path()).empty());
  EXPECT_FALSE(fs::exists(dir / "artikel.smt"));

  OpenArtikel(t, dir.path(), false);
  if (!c.with_tags) {
    EXPECT_FALSE(fs::exists(dir / "artikel.nsx"));
    EXPECT_TRUE(t.IndexDefs().empty());
    EXPECT_EQ(testing_support::ReadFile(dir / "artikel.dbf")[28], 0);
    return;
  }
  ASSERT_EQ(t.IndexDefs().size(), 2u);
  EXPECT_EQ(t.IndexDefs()[0].name, "MENGE");
  EXPECT_EQ(testing_support::ReadFile(dir / "artikel.dbf")[28], 1);
  EXPECT_EQ(Column(t, "MENGE", "NR"),
            (std::vector<std::string>{"b4", "b8", "b12", "b1", "b5", "b9", "b2", "b6", "b10", "b3",
                                      "b7", "b11"}));
  EXPECT_EQ(Column(t, "NR", "NR"), (std::vector<std::string>{"b1", "b10", "b11", "b12", "b2", "b3",
                                                             "b4", "b5", "b6", "b7", "b8", "b9"}));
  EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, TableIndexRecreate,
                         testing::Values(Recreate{"TagsVorDenSaetzen", true, true},
                                         Recreate{"TagsNachDenSaetzen", false, true},
                                         Recreate{"OhneTags", false, false}),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

TEST(TableIndexRewrite, AnAbandonedTableLeavesTheOldIndexAsItWas) {
  testing_support::TempDir dir;
  WriteArtikel(dir.path());
  const std::string old_nsx = testing_support::ReadFile(dir / "artikel.nsx");
  const std::string old_dbf = testing_support::ReadFile(dir / "artikel.dbf");
  xbase::Environment env;
  xbase::Table t(env);
  t.CreateNew(dir / "artikel", xbase::kDriverNsx, 1);
  t.CreateField("NR", "C", 5, 0);
  t.CreateExec();
  OpenArtikel(t, dir.path(), true);
  t.IndexTag("", "NR", "NR", 0, false, "");
  t.AbandonReplacement();
  EXPECT_EQ(testing_support::ReadFile(dir / "artikel.nsx"), old_nsx);
  EXPECT_EQ(testing_support::ReadFile(dir / "artikel.dbf"), old_dbf);
  EXPECT_TRUE(Leftovers(dir.path()).empty());
  OpenArtikel(t, dir.path(), false);
  EXPECT_EQ(t.IndexDefs().size(), 2u);
  EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
}

}  // namespace
