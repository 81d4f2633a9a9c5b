// OS locks between processes: a table that one process holds open is in use for another.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/old_table.h"
#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace {

using xbase::ErrorKind;
using xbase::Table;

using testing_support::OpenTable;
using testing_support::WriteOldTable;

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
