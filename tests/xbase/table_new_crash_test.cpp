// A table that did not exist before is put in place without a journal: its files are renamed
// from their temporary names, the data file last. A child process creates such a table (memo
// file, long names, two tags) and is killed at a chosen point; afterwards the folder holds no
// table or the complete one, and creating the table again (the next run's way) gives the
// complete table with nothing left over, also from a half-renamed set.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "new_table.h"
#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/replacement.h"

namespace {

using namespace new_table;
using xbase::ReplacementStep;

ReplacementStep g_kill_step;

void KillAtStep(ReplacementStep step) {
  if (step == g_kill_step) raise(SIGKILL);
}

struct KillPoint {
  const char* name;
  ReplacementStep step;
  bool table_there;  // right after the kill, before anything else touches the folder
  std::vector<std::string> left_behind;  // the files the kill leaves
};

class NewTableCrash : public testing::TestWithParam<KillPoint> {};

TEST_P(NewTableCrash, LeavesNoTableOrTheCompleteOneAndTheNextCreationCompletesIt) {
  const KillPoint& k = GetParam();
  testing_support::TempDir dir;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    g_kill_step = k.step;
    xbase::SetReplacementStepHook(KillAtStep);
    try {
      CreateTable(dir.path());
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << k.name << ": the kill point was not reached";
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(FolderContents(dir.path()), k.left_behind);

  if (k.table_there) {
    ExpectCompleteTable(dir.path());
    return;
  }
  // No data file: no table, whatever companions a half-renamed set left.
  {
    xbase::Environment env;
    Table t(env);
    EXPECT_THROW(OpenKunde(t, dir.path()), xbase::Error);
  }
  // The next run finds the table missing and creates it again.
  CreateTable(dir.path());
  ExpectCompleteTable(dir.path());
}

// What each kill leaves: the new files under their temporary names, then the companions
// renamed one by one (data file, memo, index, long names is the order of the set), the data
// file last.
const KillPoint kKillPoints[] = {
    {"files_created",
     ReplacementStep::NewFilesWritten,
     false,
     {"kunde.dbf.new", "kunde.lfn.new", "kunde.smt.new"}},
    {"first_companion_renamed",
     ReplacementStep::FirstFileRenamed,
     false,
     {"kunde.dbf.new", "kunde.lfn.new", "kunde.nsx.new", "kunde.smt"}},
    {"companions_in_place",
     ReplacementStep::CompanionsInPlace,
     false,
     {"kunde.dbf.new", "kunde.lfn", "kunde.nsx", "kunde.smt"}},
    {"data_file_in_place", ReplacementStep::AllFilesApplied, true, kCompleteSet},
};

INSTANTIATE_TEST_SUITE_P(KillPoints, NewTableCrash, testing::ValuesIn(kKillPoints),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
