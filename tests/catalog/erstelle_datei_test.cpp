// ErstelleDatei on real data folders: which entry acts, which file it compares, what it
// creates, the step after a rebuild, and the branch copies of the settings table.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_run.h"
#include "support/index_probe.h"
#include "support/xbase_tables.h"

namespace {

using testing_support::CatalogColumns;
using testing_support::CatalogTags;
using testing_support::Column;
using testing_support::EngineRun;
using testing_support::ReadTable;
using testing_support::Row;
using testing_support::TableDump;

namespace fs = std::filesystem;

// A row of blanks for every column but the first few, which get the given values.
Row RowOf(const std::vector<Column>& columns, const std::vector<xbase::Value>& leading) {
  Row row(columns.size(), xbase::Null{});
  for (size_t i = 0; i < leading.size() && i < row.size(); ++i) row[i] = leading[i];
  return row;
}

std::vector<std::string> Upper(std::vector<std::string> names) {
  for (std::string& n : names) {
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return names;
}

std::vector<std::string> TagNamesOf(std::string_view request) {
  std::vector<std::string> names;
  for (const auto& tag : CatalogTags(request)) names.push_back(tag.name);
  return Upper(names);
}

TEST(ErstelleDatei, ANameWithoutEntryTouchesNothing) {
  EngineRun t;
  const auto before = testing_support::Snapshot(t.dir.path());
  for (const char* name : {"handbuch", "akustik", "gibtsnicht"}) {
    EXPECT_FALSE(t.run.ErstelleDatei(t.data(), name, true)) << name;
  }
  EXPECT_EQ(testing_support::Snapshot(t.dir.path()), before);
  EXPECT_TRUE(t.Shown().empty());
}

// The request name in any case picks the entry; the file compared and created carries the
// entry's stem, or the upper-case request name for the entries named by their requests.
TEST(ErstelleDatei, RequestNameAndFileStem) {
  struct Case {
    const char* request;
    const char* file;
    const char* definition;
    bool needs_tags;
  };
  const Case cases[] = {
      {"bank", "bank.dbf", "BANK", false},
      {"Bank", "bank.dbf", "BANK", false},
      {"BANK", "bank.dbf", "BANK", false},
      {"vardat3", "VARDAT3.dbf", "VARDAT", false},
      {"kundett", "KUNDETT.dbf", "AUFKUND", true},
      {"bonuskund", "BONUSKUND.dbf", "AUFKUND", true},
      {"Gutschein", "Gutschein.dbf", "GUTSCHEIN", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EngineRun t;
    if (c.needs_tags && !testing_support::IndexTagsSupported(t.dir / "probe")) continue;
    EXPECT_TRUE(t.run.ErstelleDatei(t.data(), c.request, true));
    t.run.TempTable.Close();

    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(t.data())) {
      if (e.path().extension() == ".dbf") files.push_back(e.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{c.file});
    const TableDump dump = ReadTable(t.data(), c.file);
    EXPECT_EQ(dump.columns, CatalogColumns(c.definition));
    EXPECT_EQ(dump.TagNames(), TagNamesOf(c.definition));

    // Up to date now: a second request changes nothing.
    const auto before = testing_support::Snapshot(t.data());
    EXPECT_FALSE(t.run.ErstelleDatei(t.data(), c.request, true));
    t.run.TempTable.Close();
    EXPECT_EQ(testing_support::Snapshot(t.data()), before);
    EXPECT_TRUE(t.Shown().empty());
  }
}

TEST(ErstelleDatei, TheStepAfterARebuildLeavesTheTableAsItsEntrySays) {
  struct Case {
    const char* request;
    bool exclusive;
    bool needs_tags;
  };
  const Case cases[] = {
      {"bank", true, false},     // none: as the rebuild left it
      {"bedat1", true, false},   // activate
      {"arzt", true, true},      // activate
      {"kudoku", false, true},   // reopen shared
      {"mailvers", false, true}  // reopen shared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EngineRun t;
    if (c.needs_tags && !testing_support::IndexTagsSupported(t.dir / "probe")) continue;
    EXPECT_TRUE(t.run.ErstelleDatei(t.data(), c.request, true));
    EXPECT_TRUE(t.run.TempTable.Active());
    EXPECT_EQ(t.run.TempTable.Exclusive(), c.exclusive);
  }
}

TEST(ErstelleDatei, AMissingTagRebuildsTheTableWithAllTagsAndKeepsItsRecords) {
  EngineRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  const std::vector<Column> columns = CatalogColumns("KUDOKU");
  std::vector<testing_support::TagDef> tags = CatalogTags("KUDOKU");
  std::erase_if(tags, [](const auto& tag) { return tag.name == "KUSORT"; });
  ASSERT_EQ(tags.size(), CatalogTags("KUDOKU").size() - 1);
  testing_support::WriteTable(
      t.data(), "kudoku",
      {columns, {RowOf(columns, {}), RowOf(columns, {}), RowOf(columns, {})}, {}, tags});

  EXPECT_TRUE(t.run.ErstelleDatei(t.data(), "kudoku", true));
  t.run.TempTable.Close();

  const TableDump dump = ReadTable(t.data(), "kudoku.dbf");
  EXPECT_EQ(dump.TagNames(), TagNamesOf("KUDOKU"));
  EXPECT_EQ(dump.rows.size(), 3u);
  EXPECT_TRUE(fs::exists(t.data() + "/alt/kudoku.dbf"));
}

TEST(ErstelleDatei, ADescendingTagIsCreatedDescending) {
  EngineRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  EXPECT_TRUE(t.run.ErstelleDatei(t.data(), "aufkueb", true));
  t.run.TempTable.Close();
  const TableDump dump = ReadTable(t.data(), "aufkueb.dbf");
  ASSERT_EQ(dump.tags.size(), 1u);
  EXPECT_EQ(dump.tags[0].name, "LFDNR");
  EXPECT_TRUE(dump.tags[0].descending);
  EXPECT_FALSE(dump.tags[0].unique);
}

// The settings table of a branch: the older structure with two records.
const std::vector<Column> kOldVardat = {{"FIRMA1", 'C', 30, 0}, {"ANWENDER", 'C', 20, 0}};

void WriteOldBranchVardat(const std::string& folder) {
  testing_support::WriteTable(folder, "vardat",
                              {kOldVardat,
                               {{std::string("Optik Nord"), std::string("Anna")},
                                {std::string("Optik Sued"), std::string("Ben")}},
                               {},
                               {}});
}

TEST(ErstelleDatei, TheSettingsTableOfTheBranchesComesAlong) {
  EngineRun t;
  const std::string filiale1 = t.install() + "/FILIALE1";
  const std::string filiale2 = t.install() + "/FILIALE2";
  t.form.edFilialPfad1 = filiale1;
  t.form.edOldFil1 = filiale1 + "/ALT";
  t.form.edFilialPfad2 = filiale2;
  t.form.edOldFil2 = filiale2 + "/ALT";
  // The main folder's VARDAT2 is up to date before the branches exist.
  ASSERT_TRUE(t.run.ErstelleDatei(t.data(), "vardat2", true));
  t.run.TempTable.Close();

  // Branch 1 with its old-copy folder; branch 2 without a settings table at all.
  fs::create_directories(filiale1 + "/ALT");
  fs::create_directories(filiale2);
  WriteOldBranchVardat(filiale1);
  const auto main_before = testing_support::Snapshot(t.data());

  EXPECT_TRUE(t.run.ErstelleDatei(t.data(), "vardat2", true));
  t.run.TempTable.Close();

  const TableDump branch = ReadTable(filiale1, "vardat.dbf");
  EXPECT_EQ(branch.columns, CatalogColumns("VARDAT"));
  ASSERT_EQ(branch.rows.size(), 2u);
  EXPECT_EQ(branch.ColumnValues("FIRMA1"), (std::vector<std::string>{"Optik Nord", "Optik Sued"}));
  EXPECT_TRUE(fs::exists(filiale1 + "/ALT/vardat.dbf"));
  EXPECT_TRUE(branch.tags.empty());
  EXPECT_FALSE(fs::exists(filiale2 + "/vardat.dbf"));
  EXPECT_EQ(testing_support::Snapshot(t.data()), main_before);

  // Branch 2 now has a settings table but no old-copy folder: no copy, so only its index is
  // made anew and its structure and records stay.
  WriteOldBranchVardat(filiale2);
  EXPECT_TRUE(t.run.ErstelleDatei(t.data(), "vardat3", true));
  t.run.TempTable.Close();
  const TableDump kept = ReadTable(filiale2, "vardat.dbf");
  EXPECT_EQ(kept.columns, kOldVardat);
  EXPECT_EQ(kept.rows.size(), 2u);
  EXPECT_TRUE(t.form.lOld);
  EXPECT_TRUE(t.Shown().empty());
}

}  // namespace
