// OS locks between processes on Windows: a second program (vlup-hold-table, started by
// TableHolder) holds a table open, and the table is in use for this one; and the other way
// round, a table this process holds cannot be opened by the second program.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/temp_dir.h"
#include "support/xbase_tables.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace {

using xbase::ErrorKind;
using xbase::Table;

void OpenTable(Table& t, const std::string& folder, const std::string& name, bool exclusive) {
  t.Close();
  t.SetDatabaseName(folder);
  t.SetTableName(name);
  t.SetExclusive(exclusive);
  t.Open();
}

void WriteSmallTable(const std::string& folder) {
  testing_support::TableSpec spec;
  spec.columns = {{"NAME", 'C', 10, 0}};
  spec.rows = {{xbase::Value(std::string("eins"))}, {xbase::Value(std::string("zwei"))}};
  testing_support::WriteTable(folder, "alt", spec);
}

ErrorKind OpenFails(const std::string& folder, bool exclusive) {
  xbase::Environment env;
  Table t(env);
  try {
    OpenTable(t, folder, "alt", exclusive);
  } catch (const xbase::Error& e) {
    return e.kind();
  }
  return static_cast<ErrorKind>(-1);
}

TEST(TableLocks, ATableAnotherProgramHoldsIsInUseForEveryOpen) {
  testing_support::TempDir dir;
  WriteSmallTable(dir.path());
  {
    testing_support::TableHolder other(dir.path(), "alt.dbf");
    EXPECT_EQ(OpenFails(dir.path(), true), ErrorKind::InUse);
    EXPECT_EQ(OpenFails(dir.path(), false), ErrorKind::InUse);
  }
  // Released with the other program's end.
  xbase::Environment env;
  Table t(env);
  OpenTable(t, dir.path(), "alt", true);
  EXPECT_TRUE(t.Active());
}

TEST(TableLocks, AnotherProgramCannotOpenATableHeldHere) {
  testing_support::TempDir dir;
  WriteSmallTable(dir.path());
  for (bool exclusive : {true, false}) {
    xbase::Environment env;
    Table t(env);
    OpenTable(t, dir.path(), "alt", exclusive);
    EXPECT_THROW(testing_support::TableHolder(dir.path(), "alt.dbf"), std::runtime_error)
        << "exklusiv hier: " << exclusive;
  }
  EXPECT_NO_THROW(testing_support::TableHolder(dir.path(), "alt.dbf"));
}

}  // namespace
