// What the reorganisation makes of a supplier's price list files: which files exist
// afterwards, with which fields and tags, and which records they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "price_setup.h"
#include "support/index_probe.h"

namespace {

using prices_test::Column;
using prices_test::ExpectedFamilies;
using prices_test::ExpectedFamily;
using prices_test::PriceRun;
using prices_test::RowOf;
using testing_support::ReadFile;
using testing_support::ReadTable;
using testing_support::TableDump;

namespace fs = std::filesystem;

#define SKIP_WITHOUT_TAGS(run)                                     \
  if (!testing_support::IndexTagsSupported((run).dir / "probe")) { \
    GTEST_SKIP() << testing_support::kNoIndexYet;                  \
  }

TEST(PriceFiles, ASupplierWithoutFilesGetsAllEighteenEmptyFilesWithTheirTags) {
  PriceRun t;
  SKIP_WITHOUT_TAGS(t);
  t.Suppliers({"AB"});
  const auto central_before = testing_support::Snapshot(t.data(), {"preise"});
  t.Reorganise();
  EXPECT_EQ(testing_support::Snapshot(t.data(), {"preise"}), central_before);

  std::vector<std::string> expected_files;
  for (const ExpectedFamily& family : ExpectedFamilies()) {
    expected_files.push_back("AB" + family.suffix + ".dbf");
    if (!family.tags.empty()) expected_files.push_back("AB" + family.suffix + ".nsx");
  }
  std::sort(expected_files.begin(), expected_files.end());
  EXPECT_EQ(t.PriceFiles(), expected_files);  // 18 data files, 16 index files, nothing else

  for (const ExpectedFamily& family : ExpectedFamilies()) {
    SCOPED_TRACE(family.suffix);
    const TableDump dump = ReadTable(t.prices(), "AB" + family.suffix + ".dbf");
    EXPECT_EQ(dump.columns, prices_test::CentralColumns(family.request));
    EXPECT_EQ(dump.rec_count, 0u);
    ASSERT_EQ(dump.tags.size(), family.tags.size());
    for (size_t i = 0; i < family.tags.size(); ++i) {
      EXPECT_EQ(dump.tags[i].name, family.tags[i].first);
      EXPECT_EQ(dump.tags[i].key, family.tags[i].second);
      EXPECT_EQ(dump.tags[i].for_expr, "");
      EXPECT_FALSE(dump.tags[i].descending);
      EXPECT_FALSE(dump.tags[i].unique);
    }
  }
  EXPECT_TRUE(fs::is_directory(t.backups()));
  // No backups; only the list of the files this run wrote, one line each.
  std::vector<std::string> backup_files;
  for (const auto& entry : fs::directory_iterator(t.backups())) {
    backup_files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(backup_files, std::vector<std::string>{"neuaufbau.lst"});
  const std::string list = ReadFile(t.backups() + "/neuaufbau.lst");
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 18);
  EXPECT_TRUE(t.Shown().empty());
}

// ABtyp.dbf in an older layout: BEZ moved to the front, FAKTORM6 missing, ALTFELD no longer
// wanted, BRECHINDEX narrower. Three records, the second marked deleted; an index file from
// before and a stale backup from an earlier run.
TEST(PriceFiles, AnOlderFileGetsTheCentralStructureAndKeepsTheValuesOfEqualNames) {
  PriceRun t;
  SKIP_WITHOUT_TAGS(t);
  t.Suppliers({"AB"});
  std::vector<Column> old = prices_test::CentralColumns("GLTYP");
  old.erase(
      std::remove_if(old.begin(), old.end(), [](const Column& c) { return c.name == "FAKTORM6"; }),
      old.end());
  std::rotate(old.begin(), old.begin() + 2, old.begin() + 3);  // BEZ first
  for (Column& c : old) {
    if (c.name == "BRECHINDEX") c = {"BRECHINDEX", 'N', 4, 2};
  }
  old.push_back({"ALTFELD", 'C', 10, 0});
  auto row = [&](const char* code2, const char* bez, double index, double faktor) {
    return RowOf(old, {{"CODE1", std::string("ESS")},
                       {"CODE2", std::string(code2)},
                       {"BEZ", std::string(bez)},
                       {"STAERKEN", std::string("E")},
                       {"MATERIAL", std::string("K")},
                       {"BRECHINDEX", index},
                       {"FAKTOR0", faktor},
                       {"ALTFELD", std::string("weg")}});
  };
  testing_support::WriteTable(
      t.prices(), "ABtyp",
      {old,
       {row("002", "Zweites Glas", 1.6, 1.25), row("009", "Gelöscht", 1.5, 2.0),
        row("001", "erstes glas", 1.5, 0.5)},
       {1},
       {}});
  testing_support::WriteTable(t.prices(), "ABcol",
                              {prices_test::CentralColumns("GLFARB"), {}, {}, {}});
  testing_support::WriteFile(t.prices() + "/ABcol.nsx", "index from before");
  testing_support::WriteTable(t.backups(), "ABtyp",
                              {prices_test::CentralColumns("GLTYP"), {}, {}, {}});
  const std::string original = testing_support::ReadFile(t.prices() + "/ABtyp.dbf");

  t.Reorganise();

  const TableDump dump = ReadTable(t.prices(), "ABtyp.dbf");
  EXPECT_EQ(dump.columns, prices_test::CentralColumns("GLTYP"));
  EXPECT_EQ(dump.rec_count, 2u);  // the deleted record is not carried over
  EXPECT_EQ(dump.ColumnValues("CODE2"), (std::vector<std::string>{"002", "001"}));
  EXPECT_EQ(dump.ColumnValues("BEZ"), (std::vector<std::string>{"Zweites Glas", "erstes glas"}));
  EXPECT_EQ(dump.ColumnValues("BRECHINDEX"), (std::vector<std::string>{"1.600", "1.500"}));
  EXPECT_EQ(dump.ColumnValues("FAKTOR0"), (std::vector<std::string>{"1.25", "0.50"}));
  EXPECT_EQ(dump.ColumnValues("FAKTORM6"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(dump.Find("ALTFELD"), -1);
  prices_test::ExpectTagsMatchRecords(t.prices(), "ABtyp.dbf");

  // The backup is the file as it was before this run, not the stale one.
  EXPECT_EQ(testing_support::ReadFile(t.backups() + "/ABtyp.dbf"), original);
  // A family without tags has no index file afterwards, also where there was one.
  EXPECT_FALSE(fs::exists(t.prices() + "/ABcol.nsx"));
  EXPECT_TRUE(fs::exists(t.prices() + "/ABcol.dbf"));
  EXPECT_TRUE(t.Shown().empty());
}

// The tags of refilled files against their records: enough records in random key order to
// fill several index pages, records marked deleted left out, tags of one to three keys.
TEST(PriceFiles, TheTagsOfRefilledFilesPassTheIndexCheck) {
  PriceRun t;
  SKIP_WITHOUT_TAGS(t);
  t.Suppliers({"XY"});
  const std::vector<std::pair<std::string, std::string>> families = {
      {"6typ", "GL6TYP"}, {"zu", "GLZU"}, {"6info", "GL6INFO"}};
  for (const auto& [suffix, request] : families) {
    const std::vector<Column> columns = prices_test::CentralColumns(request);
    std::vector<testing_support::Row> rows;
    uint32_t seed = 12345;
    for (int i = 0; i < 700; ++i) {
      seed = seed * 1103515245u + 12345u;
      const std::string code = std::to_string(seed % 100000);
      rows.push_back(RowOf(columns, {{columns[0].name, std::string(1, char('A' + seed % 26))},
                                     {columns[1].name, code}}));
    }
    testing_support::WriteTable(t.prices(), "XY" + suffix, {columns, rows, {3, 500}, {}});
  }
  t.Reorganise();
  for (const auto& [suffix, request] : families) {
    const TableDump dump = ReadTable(t.prices(), "XY" + suffix + ".dbf");
    EXPECT_EQ(dump.rec_count, 698u) << suffix;
    prices_test::ExpectTagsMatchRecords(t.prices(), "XY" + suffix + ".dbf");
  }
}

// Values of an older supplier file that the central structure cannot hold are told once per
// file (per field the count and the first records), not value by value, and the run counts
// them.
TEST(PriceFiles, ValuesThatDoNotFitAreReportedOncePerFileAndCounted) {
  PriceRun t;
  SKIP_WITHOUT_TAGS(t);
  t.run.protocol.SetFile(t.data() + "/struprot.txt");
  t.Suppliers({"AB"});
  const std::vector<Column> old = {
      {"CODE1", 'C', 3, 0}, {"BEZ", 'C', 60, 0}, {"BRECHINDEX", 'C', 6, 0}};
  const std::string long_name(55, 'G');
  testing_support::WriteTable(t.prices(), "ABtyp",
                              {old,
                               {{std::string("A"), std::string("Einstärken"), std::string("1.5")},
                                {std::string("B"), long_name, std::string("hoch")},
                                {std::string("C"), std::string("x"), std::string("?")}},
                               {},
                               {}});

  t.Reorganise();

  EXPECT_EQ(ReadTable(t.prices(), "ABtyp.dbf").ColumnValues("BRECHINDEX"),
            (std::vector<std::string>{"1.500", "", ""}));
  EXPECT_EQ(t.Shown(),
            (testing_support::Messages{
                {"Update - Fehler",
                 "DATEI PREISE/ABTYP.DBF: 1 TEXT WURDE FÜR SCHMALERE FELDER GEKÜRZT\r\n"
                 "Welche Felder und Datensätze: siehe struprot.txt"},
                {"Update - Fehler",
                 "DATEI PREISE/ABTYP.DBF: 2 WERTE KONNTEN NICHT IN DIE NEUE STRUKTUR ÜBERNOMMEN "
                 "WERDEN UND BLEIBEN LEER\r\n"
                 "BRECHINDEX: 2 Werte nicht übernommen, Feld leer (Datensätze 2, 3)\r\n"
                 "Einzelheiten stehen in struprot.txt."}}));
  EXPECT_TRUE(t.run.tally.WithProblems());
  EXPECT_EQ(t.run.tally.LostValues(), 3u);
  EXPECT_EQ(t.run.tally.EndText(),
            "Programmupdate mit Fehlern beendet – 3 Werte wurden nicht vollständig übernommen, "
            "siehe struprot.txt");
  EXPECT_NE(t.Protocol().find("preise/ABtyp.dbf: BRECHINDEX: 2 Werte nicht übernommen, Feld "
                              "leer (Datensätze 2, 3)"),
            std::string::npos)
      << t.Protocol();
}

// The letter case of names on disk does not matter: the central tables are written in lower
// case, a supplier file and its backup may be spelled in capitals. No second file appears.
TEST(PriceFiles, NamesAreMatchedWithoutRegardToCase) {
  PriceRun t;
  SKIP_WITHOUT_TAGS(t);
  t.Suppliers({"AB"});
  const std::vector<Column> columns = prices_test::CentralColumns("GL6OPCOL");
  testing_support::WriteTable(
      t.prices(), "AB6OCOL", {columns, {RowOf(columns, {{"SCHICHT", std::string("S1")}})}, {}, {}});
  testing_support::WriteTable(t.prices(), "AB6GEO",
                              {prices_test::CentralColumns("GL6GEO"), {}, {}, {}});
  // An empty supplier file beside a backup with the records, spelled differently.
  testing_support::WriteTable(
      t.backups(), "ab6geo",
      {prices_test::CentralColumns("GL6GEO"),
       {RowOf(prices_test::CentralColumns("GL6GEO"), {{"CODE", std::string("G1")}})},
       {},
       {}});

  t.Reorganise();

  auto data_files = [](const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".dbf") || name.ends_with(".DBF")) out.push_back(name);
    }
    return out;
  };
  EXPECT_EQ(data_files(t.prices()).size(), 18u);
  EXPECT_EQ(data_files(t.backups()).size(), 2u);
  EXPECT_EQ(ReadTable(t.prices(), "ab6ocol.dbf").ColumnValues("SCHICHT"),
            std::vector<std::string>{"S1"});
  EXPECT_EQ(ReadTable(t.prices(), "ab6geo.dbf").ColumnValues("CODE"),
            std::vector<std::string>{"G1"});
  EXPECT_EQ(ReadTable(t.backups(), "AB6GEO.DBF").ColumnValues("CODE"),
            std::vector<std::string>{"G1"});
}

}  // namespace
