// How the reorganisation ends: an empty supplier list changes nothing, a missing table or a
// rejected key ends the run with the engine's failure, and files already done stay done while
// the file in hand stays as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "price_setup.h"
#include "support/index_probe.h"
#include "xbase/error.h"

namespace {

using prices_test::PriceRun;
using prices_test::RowOf;
using testing_support::ReadFile;
using testing_support::Snapshot;

namespace fs = std::filesystem;

// A supplier file of a code that is not (or no longer) in the list, with one record.
void WriteForeignFile(const PriceRun& t) {
  const auto columns = prices_test::CentralColumns("GLFARB");
  testing_support::WriteTable(t.prices(), "QQcol",
                              {columns, {RowOf(columns, {{"CODE", std::string("F")}})}, {}, {}});
}

TEST(PriceFailures, AnEmptySupplierListOnlyCreatesTheBackupFolder) {
  PriceRun t;
  WriteForeignFile(t);
  const auto before = Snapshot(t.data());
  t.Reorganise();
  EXPECT_EQ(Snapshot(t.data()), before);
  EXPECT_TRUE(fs::is_directory(t.backups()));
  EXPECT_TRUE(fs::is_empty(t.backups()));
  EXPECT_TRUE(t.Shown().empty());
  EXPECT_EQ(t.run.GesPBar.Max(), 0);
}

TEST(PriceFailures, AMissingSupplierListOrEarlyCentralTableEndsTheRunBeforeAnyFile) {
  for (const char* missing : {"glaslief.dbf", "gltyp.dbf", "glfarb.dbf", "gl6kopf.dbf"}) {
    SCOPED_TRACE(missing);
    PriceRun t;
    t.Suppliers({"QQ"});
    WriteForeignFile(t);
    fs::remove(t.data() + "/" + missing);
    const auto before = Snapshot(t.prices());
    EXPECT_THROW(t.Reorganise(), xbase::Error);
    EXPECT_EQ(Snapshot(t.prices(), {"sich"}), before);
    EXPECT_TRUE(t.Shown().empty());
  }
}

TEST(PriceFailures, AMissingCentralTableOfFamilySevenEndsTheRunAfterTheEarlierFamilies) {
  PriceRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  t.Suppliers({"AB", "CD"});
  fs::remove(t.data() + "/gl6range.dbf");
  const auto range = prices_test::CentralColumns("GL6RANGE");
  testing_support::WriteTable(t.prices(), "AB6range",
                              {range, {RowOf(range, {{"CODE", std::string("R1")}})}, {}, {}});
  const std::string range_before = ReadFile(t.prices() + "/AB6range.dbf");

  try {
    t.Reorganise();
    ADD_FAILURE() << "the run went on without GL6RANGE.DBF";
  } catch (const xbase::Error& e) {
    EXPECT_NE(std::string(e.what()).find("GL6RANGE"), std::string::npos) << e.what();
  }

  for (const char* suffix : {"typ", "preis", "col", "zu", "6kopf", "6typ"}) {
    EXPECT_TRUE(fs::exists(t.prices() + "/AB" + suffix + ".dbf")) << suffix;
  }
  EXPECT_EQ(ReadFile(t.prices() + "/AB6range.dbf"), range_before);
  for (const char* suffix : {"6geo", "6ord"}) {
    EXPECT_FALSE(fs::exists(t.prices() + "/AB" + suffix + ".dbf")) << suffix;
  }
  for (const std::string& file : t.PriceFiles()) EXPECT_FALSE(file.starts_with("CD")) << file;
  EXPECT_TRUE(t.Shown().empty());
}

// GLTYP.DBF without BRECHINDEX: the engine rejects the key "staerken+material+str(...)". The
// supplier file keeps its records and its index file; its backup was made.
TEST(PriceFailures, ARejectedKeyLeavesTheSupplierFileAsItWas) {
  PriceRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  t.run.protokoll.SetFile(t.data() + "/struprot.txt");
  t.Suppliers({"AB"});
  std::vector<prices_test::Column> central = prices_test::CentralColumns("GLTYP");
  central.erase(std::remove_if(central.begin(), central.end(),
                               [](const auto& c) { return c.name == "BRECHINDEX"; }),
                central.end());
  fs::remove(t.data() + "/gltyp.dbf");
  testing_support::WriteTable(t.data(), "gltyp", {central, {}, {}, {}});
  const auto old = prices_test::CentralColumns("GLTYP");
  testing_support::WriteTable(
      t.prices(), "ABtyp",
      {old,
       {RowOf(old, {{"CODE1", std::string("A")}}), RowOf(old, {{"CODE1", std::string("B")}})},
       {},
       {{"GLCOD", "code1+code2", false}}});
  const auto before = Snapshot(t.prices());

  EXPECT_THROW(t.Reorganise(), xbase::Error);

  EXPECT_EQ(Snapshot(t.prices(), {"sich"}), before);
  EXPECT_EQ(ReadFile(t.backups() + "/ABtyp.dbf"), before.at("ABtyp.dbf"));
  EXPECT_EQ(testing_support::ReadTable(t.prices(), "ABtyp.dbf").ColumnValues("CODE1"),
            (std::vector<std::string>{"A", "B"}));
  EXPECT_NE(t.Protocol().find("preise/ABtyp.dbf: abgebrochen, die bisherige Datei bleibt "
                              "unverändert"),
            std::string::npos)
      << t.Protocol();
}

}  // namespace
