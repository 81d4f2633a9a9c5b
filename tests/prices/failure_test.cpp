// How the reorganisation ends: an empty supplier list changes nothing, a missing table changes
// nothing and says to run the update first, a rejected key ends the run with the engine's
// failure, and files already done stay done while the file in hand stays as it was.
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

// An installation that never had the structure update lacks the central tables (and perhaps
// the supplier list): nothing is touched, not even the backup folder, and the user is told to
// run the update first. The run ends as one with problems.
TEST(PriceFailures, AMissingSupplierListOrCentralTableChangesNothingAndSaysToUpdateFirst) {
  struct Case {
    std::vector<std::string> missing;  // files removed from the data folder
    const char* named;                 // how the message names them
  };
  const std::vector<std::string> never_updated = {
      "glfarb.dbf",    "glzu.dbf",    "gl6kopf.dbf",  "gl6typ.dbf",   "gl6range.dbf", "gl6geo.dbf",
      "gl6preis.dbf",  "gl6opt.dbf",  "gl6opcol.dbf", "gl6oppri.dbf", "gl6combi.dbf", "gl6pgru.dbf",
      "gl6csubst.dbf", "gl6info.dbf", "gl6oecod.dbf", "gl6order.dbf"};
  const Case cases[] = {
      {{"glaslief.dbf"}, " FEHLT GLASLIEF.DBF."},
      {{"gltyp.dbf"}, " FEHLT GLTYP.DBF."},
      {{"gl6kopf.dbf"}, " FEHLT GL6KOPF.DBF."},
      // Family 7 and the last family: before, the run ended half way through a supplier.
      {{"gl6range.dbf"}, " FEHLT GL6RANGE.DBF."},
      {{"gl6order.dbf"}, " FEHLT GL6ORDER.DBF."},
      {never_updated,
       " FEHLEN GLFARB.DBF, GLZU.DBF, GL6KOPF.DBF, GL6TYP.DBF, GL6RANGE.DBF UND 11 WEITERE."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    PriceRun t;
    t.run.protocol.SetFile(t.data() + "/struprot.txt");
    t.Suppliers({"QQ"});
    WriteForeignFile(t);
    for (const std::string& file : c.missing) ASSERT_TRUE(fs::remove(t.data() + "/" + file));
    const auto before = Snapshot(t.prices());

    t.Reorganise();

    EXPECT_EQ(Snapshot(t.prices()), before);
    EXPECT_FALSE(fs::exists(t.backups()));
    EXPECT_EQ(t.Shown(),
              (testing_support::Messages{
                  {"Update - Fehler",
                   "DIE GLASPREISLISTEN KÖNNEN ERST NACH DEM STRUKTURUPDATE NEU AUFGEBAUT "
                   "WERDEN: IN " +
                       t.data() + c.named +
                       "\r\nBitte zuerst das Update starten, danach die Glaspreislisten. Die "
                       "Preislisten bleiben unverändert."}}));
    EXPECT_TRUE(t.run.tally.WithProblems());
    EXPECT_EQ(t.run.tally.EndText(),
              "Glaspreislisten nicht neu aufgebaut – bitte zuerst das Update starten, siehe "
              "struprot.txt");
    EXPECT_NE(t.Protocol().find("Glaspreislisten nicht neu aufgebaut: in " + t.data() + " fehlen "),
              std::string::npos)
        << t.Protocol();
  }
}

// GLTYP.DBF without BRECHINDEX: the engine rejects the key "staerken+material+str(...)". The
// supplier file keeps its records and its index file; its backup was made.
TEST(PriceFailures, ARejectedKeyLeavesTheSupplierFileAsItWas) {
  PriceRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  t.run.protocol.SetFile(t.data() + "/struprot.txt");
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
