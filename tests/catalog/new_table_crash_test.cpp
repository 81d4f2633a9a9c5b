// A run killed while it puts a table new to its data folder in place (the companions renamed,
// the data file not yet): the folder then holds no table, and the next run finds it missing,
// creates it again over what the kill left and leaves it complete and up to date.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/engine_run.h"
#include "support/xbase_tables.h"
#include "xbase/replacement.h"
#include "xbase/table_check.h"
#include "xbase/table_open.h"

namespace {

namespace fs = std::filesystem;
using xbase::ReplacementStep;

ReplacementStep g_kill_step;

void KillAtStep(ReplacementStep step) {
  if (step == g_kill_step) raise(SIGKILL);
}

bool LeftOver(const std::string& folder) {
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".new") != std::string::npos || name.find(".replace") != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(NewTableCrash, TheNextRunCreatesAHalfRenamedTableAgain) {
  for (const ReplacementStep step :
       {ReplacementStep::FirstFileRenamed, ReplacementStep::CompanionsInPlace}) {
    SCOPED_TRACE(static_cast<int>(step));
    testing_support::EngineRun t;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      g_kill_step = step;
      xbase::SetReplacementStepHook(KillAtStep);
      try {
        t.run.ErstelleDatei(t.data(), "artikel", true);
        t.run.TempTable.Close();
      } catch (...) {
        _exit(3);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the kill point was not reached";
    EXPECT_FALSE(fs::exists(t.data() + "/artikel.dbf"));
    EXPECT_TRUE(fs::exists(t.data() + "/artikel.nsx")) << "the kill came after the index";

    EXPECT_TRUE(t.run.ErstelleDatei(t.data(), "artikel", true)) << "the table is missing";
    t.run.TempTable.Close();
    EXPECT_FALSE(LeftOver(t.data()));
    EXPECT_FALSE(t.run.ErstelleDatei(t.data(), "artikel", true)) << "the table is up to date";
    t.run.TempTable.Close();

    xbase::Environment env;
    xbase::Table table(env);
    xbase::OpenTable(table, t.data(), "artikel.dbf", false);
    EXPECT_EQ(table.IndexDefs().size(), testing_support::CatalogTags("ARTIKEL").size());
    EXPECT_EQ(xbase::CheckTableIndex(table), std::vector<std::string>{});
  }
}

}  // namespace
