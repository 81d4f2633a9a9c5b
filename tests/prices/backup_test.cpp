// The backup copy of a supplier file before its rebuild: it replaces an older backup, it never
// replaces a backup holding records by an empty file, and a copy that fails leaves the supplier
// file alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "price_setup.h"
#include "prices/price_backup.h"
#include "prices/price_folders.h"
#include "support/index_probe.h"

namespace {

using prices::BackupOutcome;
using prices_test::PriceRun;
using prices_test::RowOf;
using testing_support::ReadFile;
using testing_support::ReadTable;

namespace fs = std::filesystem;

std::vector<testing_support::Row> Rows(int n) {
  const auto columns = prices_test::CentralColumns("GLZU");
  std::vector<testing_support::Row> rows;
  for (int i = 1; i <= n; ++i) {
    rows.push_back(RowOf(columns, {{"CODE", "Z" + std::to_string(i)}}));
  }
  return rows;
}

void WriteZu(const std::string& folder, const std::string& stem, int records) {
  testing_support::WriteTable(folder, stem,
                              {prices_test::CentralColumns("GLZU"), Rows(records), {}, {}});
}

TEST(PriceBackup, DecidesBetweenAFreshCopyAndTheBackupThatHoldsTheRecords) {
  struct Case {
    const char* what;
    std::optional<int> supplier;  // records of ABzu.dbf; none: no file
    std::optional<int> backup;    // records of sich/ABzu.dbf; none: no file
    BackupOutcome outcome;
    std::optional<int> backup_after;  // records of the backup afterwards
    bool damaged_index = false;       // ABzu.nsx holds no index
  };
  const Case cases[] = {
      {"no file, no backup", std::nullopt, std::nullopt, BackupOutcome::NoSupplierFile,
       std::nullopt},
      {"no file, an older backup stays", std::nullopt, 3, BackupOutcome::NoSupplierFile, 3},
      {"a file without backup is copied", 2, std::nullopt, BackupOutcome::Copied, 2},
      {"a file replaces an older backup", 2, 5, BackupOutcome::Copied, 2},
      {"an emptied file keeps the backup with its records", 0, 3, BackupOutcome::EarlierBackupKept,
       3},
      {"an empty file over an empty backup", 0, 0, BackupOutcome::Copied, 0},
      {"an empty file without backup", 0, std::nullopt, BackupOutcome::Copied, 0},
      {"a damaged index file does not stop the copy", 2, 5, BackupOutcome::Copied, 2, true},
      {"nor the return of the records of an emptied file", 0, 3, BackupOutcome::EarlierBackupKept,
       3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PriceRun t;
    const prices::PriceFolders folders = prices::PriceFolders::FromDataPath(t.data() + "/");
    EXPECT_EQ(folders.prices, t.prices());
    EXPECT_EQ(folders.backups, t.backups());
    fs::create_directories(t.backups());
    if (c.supplier) WriteZu(t.prices(), "ABzu", *c.supplier);
    if (c.backup) WriteZu(t.backups(), "ABzu", *c.backup);
    if (c.damaged_index) testing_support::WriteFile(t.prices() + "/ABzu.nsx", "kein Index");
    const std::string supplier_before =
        c.supplier ? ReadFile(t.prices() + "/ABzu.dbf") : std::string();

    EXPECT_EQ(prices::BackUpSupplierFile(t.run, folders, "ABzu.dbf", "ABzu.dbf"), c.outcome);

    ASSERT_EQ(fs::exists(t.backups() + "/ABzu.dbf"), c.backup_after.has_value());
    if (c.backup_after) {
      EXPECT_EQ(ReadTable(t.backups(), "ABzu.dbf").rec_count,
                static_cast<uint32_t>(*c.backup_after));
    }
    if (c.outcome == BackupOutcome::Copied) {
      EXPECT_EQ(ReadFile(t.backups() + "/ABzu.dbf"), supplier_before);
    }
    if (c.supplier) {
      EXPECT_EQ(ReadFile(t.prices() + "/ABzu.dbf"), supplier_before);
    }
    EXPECT_TRUE(t.Shown().empty());
  }
}

TEST(PriceBackup, TheRecordCountOfADataFileComesFromItsHeader) {
  PriceRun t;
  WriteZu(t.prices(), "ABzu", 4);
  EXPECT_EQ(prices::RecordCountOfDataFile(t.prices() + "/abzu.DBF"), 4u);
  testing_support::WriteFile(t.prices() + "/kaputt.dbf", std::string(40, '\x03'));
  EXPECT_EQ(prices::RecordCountOfDataFile(t.prices() + "/kaputt.dbf"), std::nullopt);
  EXPECT_EQ(prices::RecordCountOfDataFile(t.prices() + "/fehlt.dbf"), std::nullopt);
}

TEST(PriceBackup, ACopyThatDoesNotArriveIsReportedAsFailed) {
  PriceRun t;
  const prices::PriceFolders folders = prices::PriceFolders::FromDataPath(t.data());
  WriteZu(t.prices(), "ABzu", 2);
  fs::create_directories(t.backups() + "/ABzu.dbf");  // a folder where the copy must go
  EXPECT_EQ(prices::BackUpSupplierFile(t.run, folders, "ABzu.dbf", "ABzu.dbf"),
            BackupOutcome::CopyFailed);
}

// The run itself: an emptied supplier file gets its records back from the backup, and a file
// that cannot be backed up stays as it is while the others are rebuilt.
TEST(PriceBackup, TheRunRefillsAnEmptiedFileAndLeavesAFileItCannotBackUp) {
  PriceRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  t.run.protocol.SetFile(t.data() + "/struprot.txt");
  t.Suppliers({"AB"});
  WriteZu(t.prices(), "ABzu", 0);
  WriteZu(t.backups(), "ABzu", 3);
  const std::string backup_before = ReadFile(t.backups() + "/ABzu.dbf");
  const auto kopf = prices_test::CentralColumns("GL6KOPF");
  testing_support::WriteTable(t.prices(), "AB6kopf",
                              {kopf, {RowOf(kopf, {{"NAME", std::string("Kopf")}})}, {}, {}});
  fs::create_directories(t.backups() + "/AB6kopf.dbf");
  const std::string kopf_before = ReadFile(t.prices() + "/AB6kopf.dbf");

  t.Reorganise();

  EXPECT_EQ(ReadTable(t.prices(), "ABzu.dbf").ColumnValues("CODE"),
            (std::vector<std::string>{"Z1", "Z2", "Z3"}));
  EXPECT_EQ(ReadFile(t.backups() + "/ABzu.dbf"), backup_before);
  EXPECT_EQ(ReadFile(t.prices() + "/AB6kopf.dbf"), kopf_before);
  EXPECT_EQ(t.Shown(), (testing_support::Messages{
                           {"Kopierfehler",
                            "DIE PREISLISTE AB6kopf.dbf KONNTE NICHT GESICHERT WERDEN UND BLEIBT "
                            "UNVERÄNDERT"}}));
  EXPECT_TRUE(fs::exists(t.prices() + "/AB6typ.dbf"));  // the run went on
  const std::string protocol = t.Protocol();
  EXPECT_NE(protocol.find("preise/ABzu.dbf: enthält keine Datensätze"), std::string::npos);
  EXPECT_NE(protocol.find("preise/ABzu.dbf: neu aufgebaut, 3 Datensätze aus der Sicherung"),
            std::string::npos);
}

}  // namespace

namespace {

// ABzu.dbf as the supplier delivered it: an older layout (a field the central table lacks) with
// three records, the second marked deleted.
void WriteDelivery(const std::string& folder) {
  std::vector<testing_support::Column> columns = prices_test::CentralColumns("GLZU");
  columns.push_back({"ALTFELD", 'C', 12, 0});
  std::vector<testing_support::Row> rows;
  for (int i = 1; i <= 3; ++i) {
    rows.push_back(RowOf(columns, {{"CODE", "Z" + std::to_string(i)},
                                   {"ALTFELD", "nur hier " + std::to_string(i)}}));
  }
  testing_support::WriteTable(folder, "ABzu", {columns, rows, {1}, {}});
}

class PriceBackupRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    t.run.protocol.SetFile(t.data() + "/struprot.txt");
    WriteDelivery(t.prices());
    delivered = ReadFile(t.prices() + "/ABzu.dbf");
  }

  std::vector<std::string> Codes() {
    return ReadTable(t.prices(), "ABzu.dbf").ColumnValues("CODE");
  }

  PriceRun t;
  std::string delivered;
};

// The same short code twice in the supplier list: the second one is skipped with a message,
// so the backup still holds the delivery (with the field and the record the rebuild dropped).
TEST_F(PriceBackupRuns, AShortCodeTwiceIsRebuiltOnceAndTheBackupKeepsTheDelivery) {
  t.Suppliers({"AB", "XY", "ab "});
  t.Reorganise();

  EXPECT_EQ(ReadFile(t.backups() + "/ABzu.dbf"), delivered);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"Z1", "Z3"}));
  EXPECT_EQ(t.Shown(),
            (testing_support::Messages{
                {"Update - Fehler",
                 "Das Kürzel „ab“ des Glaslieferanten in Satz 3 von GLASLIEF.DBF kommt zum "
                 "zweiten Mal vor. Die Preislisten dieses Lieferanten wurden in diesem Lauf schon "
                 "neu aufgebaut und werden übersprungen."}}));
  EXPECT_TRUE(fs::exists(t.prices() + "/XYzu.dbf"));  // the supplier after it is done
}

// Two runs in a row: the second finds the files as the first wrote them and keeps the backup.
// A file changed since (here by the shop, one record more and one value changed) becomes the
// backup, and the earlier backup stays under a numbered name, byte for byte.
TEST_F(PriceBackupRuns, ASecondRunNeverOverwritesTheBackupOfTheDelivery) {
  t.Suppliers({"AB"});
  t.Reorganise();
  ASSERT_EQ(ReadFile(t.backups() + "/ABzu.dbf"), delivered);
  const std::string first_result = ReadFile(t.prices() + "/ABzu.dbf");

  t.Reorganise();
  EXPECT_EQ(ReadFile(t.backups() + "/ABzu.dbf"), delivered);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"Z1", "Z3"}));
  EXPECT_FALSE(fs::exists(t.backups() + "/ABzu_1.dbf"));
  EXPECT_TRUE(testing_support::Contains(
      t.Protocol(),
      "preise/ABzu.dbf: unverändert seit dem letzten Neuaufbau, die Sicherung "
      "bleibt und füllt sie wieder"));
  EXPECT_TRUE(t.Shown().empty());

  {
    xbase::Table shop(t.run.TableEnv);
    shop.SetDatabaseName(t.prices());
    shop.SetTableName("ABzu.dbf");
    shop.Open();
    shop.First();
    shop.SetValue("CODE", std::string("Z1neu"));
    shop.Post();
    shop.Append();
    shop.SetValue("CODE", std::string("Z4"));
    shop.Post();
    shop.Close();
  }
  const std::string changed = ReadFile(t.prices() + "/ABzu.dbf");
  ASSERT_NE(changed, first_result);

  t.Reorganise();
  EXPECT_EQ(ReadFile(t.backups() + "/ABzu_1.dbf"), delivered);
  EXPECT_EQ(ReadFile(t.backups() + "/ABzu.dbf"), changed);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"Z1neu", "Z3", "Z4"}));
  EXPECT_TRUE(testing_support::Contains(
      t.Protocol(),
      "preise/ABzu.dbf: geändert seit der letzten Sicherung; die bisherige "
      "Sicherung bleibt als ABzu_1.dbf erhalten"));

  // And a fourth run finds that file as the third wrote it.
  t.Reorganise();
  EXPECT_EQ(ReadFile(t.backups() + "/ABzu_1.dbf"), delivered);
  EXPECT_EQ(ReadFile(t.backups() + "/ABzu.dbf"), changed);
  EXPECT_FALSE(fs::exists(t.backups() + "/ABzu_2.dbf"));
}

}  // namespace
