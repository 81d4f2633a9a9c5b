// A child process rewrites a table (CreateExec over it and appends, or Pack) and is killed at
// a chosen point; the next open must find exactly the old table or exactly the complete new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/replacement.h"
#include "xbase/table.h"

namespace fs = std::filesystem;

namespace {

using xbase::ReplacementStep;
using xbase::Table;

constexpr int kOldRecords = 9;  // every third one deleted
constexpr int kNewRecords = 40;

// Both letter and length depend on i, so a memo attached to the wrong record is noticed: record 1
// has 70 times 'b', record 9 has 630 times 'j'.
std::string OldMemo(int i) {
  return std::string(static_cast<size_t>(i) * 70, static_cast<char>('a' + i));
}

// Used by the child and by the parent. For the parent, this Open is also the recovery under test:
// it has to settle whatever the killed child left in the folder.
void OpenTable(Table& t, const std::string& folder, bool exclusive) {
  t.SetDatabaseName(folder);
  t.SetTableName("kunde");
  t.SetExclusive(exclusive);
  t.Open();
}

// Leaves records 1 to 9 with 3, 6 and 9 marked as deleted. The table is destroyed on return,
// before the test forks, so the child does not inherit an open one.
void WriteOldTable(const std::string& folder) {
  xbase::Environment env;
  Table t(env);
  t.CreateNew(folder + "/kunde", xbase::kDriverNsx, 3);
  t.CreateField("NAME", "C", 10, 0);
  t.CreateField("NOTIZ", "M", 10, 0);
  // At 13 characters the name exceeds the ten that a dBASE field descriptor holds. The rebuilt
  // table has no such name, and the check after it expects no kunde.lfn.
  t.CreateField("BemerkungLang", "C", 5, 0);
  t.CreateExec();
  OpenTable(t, folder, true);
  for (int i = 1; i <= kOldRecords; ++i) {
    t.Append();
    t.SetValue("NAME", "alt" + std::to_string(i));
    t.SetValue("NOTIZ", OldMemo(i));
    t.Post();
    if (i % 3 == 0) t.Delete();
  }
}

// ---- What the child does ------------------------------------------------------------------------

ReplacementStep g_kill_step;

// SIGKILL cannot be caught, so no destructor or handler gets to tidy up. The hook receives nothing
// but the step, hence the global that says where to stop.
void KillAtStep(ReplacementStep step) {
  if (step == g_kill_step) raise(SIGKILL);
}

// Creates a table with other fields over the existing one and fills it. A kill among the appends
// must still leave the old table, so the new data may not take its place before the rebuild is
// complete.
void RebuildTable(const std::string& folder, int kill_after_appends) {
  xbase::Environment env;
  Table t(env);
  t.CreateNew(folder + "/kunde", xbase::kDriverNsx, 3);
  t.CreateField("NAME", "C", 12, 0);
  t.CreateField("NR", "N", 5, 0);
  t.CreateField("TEXT", "M", 10, 0);
  t.CreateExec();
  OpenTable(t, folder, true);
  for (int i = 1; i <= kNewRecords; ++i) {
    // Checked before the append: 20 kills at i = 21 with 20 records posted. With -1 the comparison
    // is against 0, which i never has.
    if (i == kill_after_appends + 1) raise(SIGKILL);
    t.Append();
    t.SetValue("NAME", "neu" + std::to_string(i));
    t.SetValue("NR", static_cast<double>(i));
    t.SetValue("TEXT", std::string(static_cast<size_t>(i) * 20, 'n'));
    t.Post();
  }
  // The cases killed from JournalWritten on expect all 40 records, so the replacement may not be
  // committed before the last Post.
  t.Close();
}

// Pack drops the deleted records, so the six others remain.
void PackTable(const std::string& folder) {
  xbase::Environment env;
  Table t(env);
  OpenTable(t, folder, true);
  t.Pack();
  t.Close();
}

// ---- What the parent finds
// ------------------------------------------------------------------------

enum class Found { Old, Rebuilt, Packed };

// Opens the table as the next user would and compares it with one of three complete states; a
// mixture of old and new fails in each.
void ExpectTable(const std::string& folder, Found expected) {
  xbase::Environment env;
  // Without this the deleted records would be skipped, and the old table would show six records
  // instead of nine.
  env.Deleted = false;
  Table t(env);
  OpenTable(t, folder, false);
  // Looks at the folder after Open, because it is Open that must finish or drop the replacement
  // and remove its working files.
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name.find(".new") == std::string::npos &&
                name.find(".replace") == std::string::npos)
        << "übrig: " << name;
  }
  if (expected == Found::Rebuilt) {
    ASSERT_EQ(t.FieldCount(), 3);
    EXPECT_EQ(t.FieldName(1), "NR");
    EXPECT_EQ(t.RecCount(), static_cast<uint32_t>(kNewRecords));
    int i = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      ++i;
      EXPECT_EQ(t.AsString("NAME"), "neu" + std::to_string(i));
      EXPECT_EQ(t.AsString("TEXT"), std::string(static_cast<size_t>(i) * 20, 'n'));
    }
    EXPECT_EQ(i, kNewRecords);
    // The long-name file belonged to the old table and must not outlive it.
    EXPECT_FALSE(fs::exists(folder + "/kunde.lfn"));
    return;
  }
  ASSERT_EQ(t.FieldCount(), 3);
  EXPECT_EQ(t.FieldName(2), "BemerkungLang");
  std::vector<int> numbers;
  for (t.First(); !t.Eof(); t.Next()) {
    // The number after "alt" tells which original record this is, so flag and memo can be checked
    // even when Pack has moved it.
    const int i = std::stoi(t.AsString("NAME").substr(3));
    numbers.push_back(i);
    EXPECT_EQ(t.Deleted(), i % 3 == 0);
    EXPECT_EQ(t.AsString("NOTIZ"), OldMemo(i));
  }
  if (expected == Found::Old) {
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  } else {
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 4, 5, 7, 8}));
  }
}

// A row uses kill_after_appends or at_step, or neither for a run without a crash. If at_step is
// false, step is not read and its entry is a filler.
struct KillPoint {
  const char* name;
  bool pack;               // else CreateExec + appends
  int kill_after_appends;  // -1: none
  bool at_step;
  ReplacementStep step;
  Found expected;
};

class CrashDuringRewrite : public ::testing::TestWithParam<KillPoint> {};

TEST_P(CrashDuringRewrite, LeavesTheOldOrTheCompleteNewTable) {
  const KillPoint& k = GetParam();
  testing_support::TempDir dir;
  WriteOldTable(dir.path());
  // The hook and g_kill_step are set after the fork, in the child's own memory, so the parent's
  // later Open runs through the same steps without being killed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (k.at_step) {
      g_kill_step = k.step;
      xbase::SetReplacementStepHook(KillAtStep);
    }
    try {
      if (k.pack) {
        PackTable(dir.path());
      } else {
        RebuildTable(dir.path(), k.kill_after_appends);
      }
    } catch (...) {
      // _exit ends the child at once, without running the parent's destructors or continuing with
      // the other tests. Code 3 makes an exception visible to the parent.
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const bool killed = k.at_step || k.kill_after_appends >= 0;
  if (killed) {
    // A child that ended normally would leave a complete new table, and the rows expecting one
    // would pass without any crash having happened.
    ASSERT_TRUE(WIFSIGNALED(status)) << k.name << ": the kill point was not reached";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
  } else {
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << k.name;
  }
  ExpectTable(dir.path(), k.expected);
}

// The journal is the dividing line: a kill before it is written gives the old table, a kill at any
// later step gives the new one.
const KillPoint kKillPoints[] = {
    {"rebuild_after_20_appends", false, 20, false, ReplacementStep::NewFilesWritten, Found::Old},
    {"rebuild_new_files_written", false, -1, true, ReplacementStep::NewFilesWritten, Found::Old},
    {"rebuild_journal_written", false, -1, true, ReplacementStep::JournalWritten, Found::Rebuilt},
    {"rebuild_first_file_renamed", false, -1, true, ReplacementStep::FirstFileRenamed,
     Found::Rebuilt},
    {"rebuild_all_files_applied", false, -1, true, ReplacementStep::AllFilesApplied,
     Found::Rebuilt},
    {"rebuild_journal_removed", false, -1, true, ReplacementStep::JournalRemoved, Found::Rebuilt},
    {"rebuild_no_crash", false, -1, false, ReplacementStep::NewFilesWritten, Found::Rebuilt},
    {"pack_new_files_written", true, -1, true, ReplacementStep::NewFilesWritten, Found::Old},
    {"pack_journal_written", true, -1, true, ReplacementStep::JournalWritten, Found::Packed},
    {"pack_first_file_renamed", true, -1, true, ReplacementStep::FirstFileRenamed, Found::Packed},
    {"pack_all_files_applied", true, -1, true, ReplacementStep::AllFilesApplied, Found::Packed},
    {"pack_no_crash", true, -1, false, ReplacementStep::NewFilesWritten, Found::Packed},
};

// The names become part of the test names, so they must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(KillPoints, CrashDuringRewrite, ::testing::ValuesIn(kKillPoints),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
