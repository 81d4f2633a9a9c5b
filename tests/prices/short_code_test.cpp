// The short codes of the supplier list as they name files: trimming, the empty code, repeated
// and deleted suppliers, and codes that must not name a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "price_setup.h"
#include "prices/short_code.h"
#include "support/index_probe.h"

namespace {

using prices_test::ExpectedFamilies;
using prices_test::PriceRun;
using testing_support::ReadTable;

namespace fs = std::filesystem;

// Checks how raw supplier codes turn into file names, first by calling ShortCodeForFiles directly
// and then through whole runs. In a run, PriceRun is given its supplier list by Suppliers,
// Reorganise does the rebuild, and the folders, messages, protocol and tally are examined
// afterwards. FilesOf builds the expected set of names and DataFiles the set really present; they
// are compared for equality, so a surplus file fails a test just as a missing one does. Tests that
// rebuild files first probe for index tag support and are skipped without it.
TEST(ShortCode, IsTrimmedConvertedAndRefusedWhereItWouldNotNameAFile) {
  struct Case {
    std::string raw;  // Windows-1252
    // Compared for refused codes too: " . " must come back as "." with a refusal, so the check has
    // to see the trimmed text.
    std::string name;
    // True when the refusal text is empty. An empty name is still valid, because such files are
    // named by their suffix alone.
    bool valid;
  };
  // The code with a NUL inside is built with an explicit length of 3; from the literal alone the
  // string would end at the NUL and test only "A".
  const Case cases[] = {
      {"AB", "AB", true},
      {" AB", "AB", true},
      {" A ", "A", true},
      {"", "", true},
      {"   ", "", true},
      {"\xC4Z", "ÄZ", true},  // Windows-1252 capital A umlaut
      {"..A", "..A", true},   // names the file "..Atyp.dbf", inside the price folder
      {"../", "../", false},
      {"A/B", "A/B", false},
      {"A\\B", "A\\B", false},
      {"C:", "C:", false},
      {" . ", ".", false},
      {"..", "..", false},
      {std::string("A\0B", 3), std::string("A\0B", 3), false},
      {"A\tB", "A\tB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("raw code \"" + c.raw + "\"");
    const prices::ShortCode code = prices::ShortCodeForFiles(c.raw);
    EXPECT_EQ(code.name, c.name);
    EXPECT_EQ(code.refusal.empty(), c.valid) << code.refusal;
  }
}

// The data files in the price folder for these short codes.
std::set<std::string> FilesOf(const std::vector<std::string>& codes) {
  std::set<std::string> out;
  for (const std::string& code : codes) {
    // The code is put directly before the suffix, so the empty code gives the bare suffix plus
    // ".dbf".
    for (const auto& family : ExpectedFamilies()) out.insert(code + family.suffix + ".dbf");
  }
  return out;
}

std::set<std::string> DataFiles(const PriceRun& t) {
  std::set<std::string> out;
  for (const std::string& f : t.PriceFiles()) {
    // The comparison is case-sensitive and leaves out whatever else lies in the folder, so only
    // the table files are counted.
    if (f.ends_with(".dbf")) out.insert(f);
  }
  return out;
}

TEST(ShortCode, NamesTheFilesOfEachSupplierInTheList) {
  struct Case {
    const char* what;
    std::vector<std::string> codes;
    // Zero-based positions in codes: {1} with AB, ZZ, CD drops ZZ.
    std::vector<size_t> deleted;
    std::vector<std::string> named;  // short codes whose files exist afterwards
  };
  const Case cases[] = {
      {"blanks around the code", {" AB", "CD "}, {}, {"AB", "CD"}},
      {"an empty code: files named by the suffix alone", {""}, {}, {""}},
      {"a blank code is an empty code", {"   "}, {}, {""}},
      {"a deleted supplier record is not processed", {"AB", "ZZ", "CD"}, {1}, {"AB", "CD"}},
      {"a code in Windows-1252", {"\xC4Z"}, {}, {"ÄZ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PriceRun t;
    if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
      // GTEST_SKIP returns from the test body, so the remaining cases are skipped as well, not
      // just this one.
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    t.Suppliers(c.codes, c.deleted);
    t.Reorganise();
    EXPECT_EQ(DataFiles(t), FilesOf(c.named));
    EXPECT_TRUE(t.Shown().empty());
  }
}

// Two supplier records with the same code rebuild the same files twice; the second pass
// refills from the backup of the first one's result, so nothing is lost or doubled.
TEST(ShortCode, TwoSuppliersWithTheSameCodeGiveTheSameResultAsOne) {
  auto run_with = [](const std::vector<std::string>& codes) {
    PriceRun t;
    const auto columns = prices_test::CentralColumns("GLPREIS");
    testing_support::WriteTable(
        t.prices(), "ABpreis",
        {columns,
         {prices_test::RowOf(columns, {{"CODE1", std::string("A1")}, {"EKT0", std::string("10")}}),
          prices_test::RowOf(columns, {{"CODE1", std::string("A2")}, {"EKT0", std::string("20")}}),
          prices_test::RowOf(columns, {{"CODE1", std::string("A3")}})},
         {2},
         {}});
    t.Suppliers(codes);
    t.Reorganise();
    // Both tables are read while t still exists; the caller only gets their contents.
    return std::make_pair(ReadTable(t.prices(), "ABpreis.dbf"),
                          ReadTable(t.backups(), "ABpreis.dbf"));
  };
  {
    // The probe stands in the test body and not in run_with, because GTEST_SKIP returns without a
    // value and the lambda has to return a pair.
    PriceRun probe;
    if (!testing_support::IndexTagsSupported(probe.dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
  }
  const auto once = run_with({"AB"});
  const auto twice = run_with({"AB", "AB"});
  // Three rows were written and two must remain. The fixed number also keeps the comparisons below
  // from passing on two empty tables.
  EXPECT_EQ(once.first.rows.size(), 2u);
  EXPECT_EQ(twice.first.rows, once.first.rows);
  EXPECT_EQ(twice.first.columns, once.first.columns);
  EXPECT_EQ(twice.first.TagNames(), once.first.TagNames());
  EXPECT_EQ(twice.second.rows, once.first.rows);  // the second backup: the first result
}

TEST(ShortCode, ASupplierWhoseCodeCannotNameAFileIsSkippedWithAMessage) {
  PriceRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  t.run.protocol.SetFile(t.data() + "/struprot.txt");
  t.Suppliers({"../", "OK", "A\\B", "C:", ".."});
  // Taken after Suppliers, so the list itself is part of the comparison. The price folder and the
  // protocol are named as exceptions since the run writes to both. A file that "../" had placed
  // one level above the price folder would show up as a difference.
  const auto before = testing_support::Snapshot(t.data(), {"preise", "struprot.txt"});

  t.Reorganise();

  // OK stands between refused codes, so this also shows that a refusal does not end the run.
  EXPECT_EQ(DataFiles(t), FilesOf({"OK"}));
  EXPECT_EQ(testing_support::Snapshot(t.data(), {"preise", "struprot.txt"}), before);
  struct Refused {
    // The record is the one-based place in the list above: "A\B" is third and gives "3", while the
    // accepted OK uses up number 2.
    std::string code, record, reason;
  };
  const Refused refused[] = {{"../", "1", "enthält ein Pfadtrennzeichen"},
                             {"A\\B", "3", "enthält ein Pfadtrennzeichen"},
                             {"C:", "4", "enthält eine Laufwerksangabe"},
                             {"..", "5", "bezeichnet einen Ordner"}};
  const testing_support::Messages shown = t.Shown();
  // Fatal on a mismatch, because the loop below indexes shown by the position in refused.
  ASSERT_EQ(shown.size(), std::size(refused));
  const std::string protocol = t.Protocol();
  for (size_t i = 0; i < std::size(refused); ++i) {
    const std::string text = "Das Kürzel „" + refused[i].code + "“ des Glaslieferanten in Satz " +
                             refused[i].record + " von GLASLIEF.DBF " + refused[i].reason +
                             " und kann keine Datei benennen. Die Preislisten dieses Lieferanten "
                             "werden übersprungen.";
    EXPECT_EQ(shown[i], std::make_pair(std::string("Update - Fehler"), text));
    EXPECT_NE(protocol.find(text), std::string::npos) << text;
  }
  // The skipped suppliers count: the run ends as one with problems and says how many.
  EXPECT_TRUE(t.run.tally.WithProblems());
  EXPECT_EQ(t.run.tally.Problems(), 4);
  EXPECT_EQ(t.run.tally.Count(RunTally::Result::Rebuilt), 18);  // the files of OK
  EXPECT_EQ(t.run.tally.EndText(),
            "Programmupdate mit Fehlern beendet – die Glaspreislisten von 4 Lieferanten wurden "
            "nicht neu aufgebaut, siehe struprot.txt");
  const std::vector<RunTally::Entry> problems = t.run.tally.ProblemEntries();
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0].table, "Glaslieferant in Satz 1 von GLASLIEF.DBF");
  EXPECT_EQ(problems[0].reason, "Kürzel „../“ enthält ein Pfadtrennzeichen");
}

}  // namespace
