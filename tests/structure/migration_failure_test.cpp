// A new table that cannot take the records: the migration stops at the first record it cannot
// append, says so once, and the old table stays; a new table with records missing is never put
// in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_run.h"
#include "support/no_permission_override.h"
#include "support/xbase_tables.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Column;
using testing_support::EngineRun;
using testing_support::Messages;

TEST(MigrationFailure, ARecordThatCannotBeAppendedStopsTheMigrationOnce) {
  EngineRun t;
  const std::vector<Column> columns = {{"NR", 'N', 5, 0}, {"NAME", 'C', 10, 0}};
  std::vector<testing_support::Row> rows;
  for (int i = 1; i <= 50; ++i) rows.push_back({double(i), std::string("Satz")});
  testing_support::WriteTable(t.data() + "/alt", "lager", {columns, rows, {}, {}});
  // The new table: open, but its data file cannot be written, so no record can be appended.
  testing_support::WriteTable(t.data(), "lager", {columns, {}, {}, {}});
  fs::permissions(t.data() + "/lager.dbf",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  {
    testing_support::NoPermissionOverride ordinary_user;
    if (!ordinary_user.effective()) {
      fs::permissions(t.data() + "/lager.dbf", fs::perms::owner_write, fs::perm_options::add);
      GTEST_SKIP() << "file permissions cannot be enforced here";
    }
    t.run.protocol.SetFile(t.data() + "/struprot.txt");
    t.run.InitFD();
    for (const Column& c : columns) {
      t.run.AddFD(c.name, std::string(1, c.type), c.width, c.decimals);
    }
    t.run.TempTable.SetDatabaseName(t.data());
    t.run.TempTable.SetTableName("lager.dbf");
    t.run.TempTable.Open();
    t.run.tally.Expect(t.data() + "/lager.dbf", RunTally::Result::Rebuilt);
    t.run.SaetzeInNeueStruktur("lager");
    t.run.TempTable.Close();
  }
  fs::permissions(t.data() + "/lager.dbf", fs::perms::owner_write, fs::perm_options::add);

  const Messages shown = t.Shown();
  ASSERT_EQ(shown.size(), 2u);  // the first record that failed, then the migration
  EXPECT_EQ(shown[0].second, "Es konnte kein neuer Datensatz angelegt werden");
  EXPECT_EQ(shown[1].first, "Update - Fehler in Datei lager.dbf");
  EXPECT_NE(t.Protocol().find("Übernahme der Datensätze fehlgeschlagen nach 0 von 50"),
            std::string::npos)
      << t.Protocol();
  t.run.tally.Settle();
  EXPECT_EQ(t.run.tally.Count(RunTally::Result::Failed), 1);
}

}  // namespace
