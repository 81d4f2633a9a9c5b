// OS locks between processes: a table that one process holds open is in use for another.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"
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

// Table "alt" with NAME C 10 and NOTIZ M, long field name "BemerkungLang", an .nsx stand-in and
// `count` records; every third record marked deleted.
void WriteOldTable(const std::string& folder, int count) {
  xbase::Environment env;
  Table t(env);
  t.CreateNew(folder + "/alt", xbase::kDriverNsx, 3);
  t.CreateField("NAME", "C", 10, 0);
  t.CreateField("NOTIZ", "M", 10, 0);
  t.CreateField("BemerkungLang", "C", 5, 0);
  t.CreateExec();
  OpenTable(t, folder, "alt", true);
  for (int i = 1; i <= count; ++i) {
    t.Append();
    t.SetValue("NAME", "alt" + std::to_string(i));
    t.SetValue("NOTIZ", std::string(static_cast<size_t>(i) * 30, static_cast<char>('a' + i % 26)));
    t.Post();
    if (i % 3 == 0) t.Delete();
  }
  t.Close();
}

TEST(TableLocks, AnotherProcessSeesTheTableInUse) {
  testing_support::TempDir dir;
  WriteOldTable(dir.path(), 2);
  for (bool parent_exclusive : {true, false}) {
    xbase::Environment env;
    Table a(env);
    OpenTable(a, dir.path(), "alt", parent_exclusive);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // 0: refused as in use, 1: opened, 2: another failure.
      int code = 2;
      try {
        xbase::Environment child_env;
        Table b(child_env);
        OpenTable(b, dir.path(), "alt", true);
        code = 1;
      } catch (const xbase::Error& e) {
        code = e.kind() == ErrorKind::InUse ? 0 : 2;
      }
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "exklusiv im Elternprozess: " << parent_exclusive;
  }
}

}  // namespace
