// A table that did not exist before is put in place without a journal: its files are renamed
// from their temporary names, the data file last. A child process creates such a table (memo
// file, long names, two tags) and is killed at a chosen point; afterwards the folder holds no
// table or the complete one, and creating the table again (the next run's way) gives the
// complete table with nothing left over, also from a half-renamed set.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/replacement.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace fs = std::filesystem;

namespace {

using xbase::ReplacementStep;
using xbase::Table;

constexpr int kRecords = 25;

std::string Memo(int i) {
  return std::string(static_cast<size_t>(i) * 37, static_cast<char>('a' + i % 26));
}

void OpenKunde(Table& t, const std::string& folder) {
  t.SetDatabaseName(folder);
  t.SetTableName("kunde");
  t.SetExclusive(false);
  t.Open();
}

// The structure update's way of making a table: CreateExec, records, tags, close.
void CreateTable(const std::string& folder) {
  xbase::Environment env;
  Table t(env);
  t.CreateNew(folder + "/kunde", xbase::kDriverNsx, 4);
  t.CreateField("NAME", "C", 12, 0);
  t.CreateField("NR", "N", 5, 0);
  t.CreateField("TEXT", "M", 10, 0);
  t.CreateField("BemerkungLang", "C", 8, 0);
  t.CreateExec();
  t.SetDatabaseName(folder);
  t.SetTableName("kunde");
  t.SetExclusive(true);
  t.Open();
  for (int i = 1; i <= kRecords; ++i) {
    t.Append();
    t.SetValue("NAME", "name" + std::to_string(i));
    t.SetValue("NR", static_cast<double>(kRecords - i));
    t.SetValue("TEXT", Memo(i));
    t.SetValue("BemerkungLang", "b" + std::to_string(i));
    t.Post();
  }
  t.IndexTag("", "NR", "NR", 0, false, "");
  t.IndexTag("", "NAME", "upper(NAME)", 0, false, "");
  t.Close();
}

std::vector<std::string> FolderContents(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> kCompleteSet = {"kunde.dbf", "kunde.lfn", "kunde.nsx", "kunde.smt"};

// The whole table as CreateTable wrote it: fields with their full names, records with memos,
// both tags agreeing with the data, and no temporary file beside it.
void ExpectCompleteTable(const std::string& folder) {
  EXPECT_EQ(FolderContents(folder), kCompleteSet);
  xbase::Environment env;
  Table t(env);
  OpenKunde(t, folder);
  ASSERT_EQ(t.FieldCount(), 4);
  EXPECT_EQ(t.FieldName(3), "BemerkungLang");
  EXPECT_EQ(t.RecCount(), static_cast<uint32_t>(kRecords));
  std::vector<std::string> tags;
  for (const xbase::IndexDef& d : t.IndexDefs()) tags.push_back(d.name);
  EXPECT_EQ(tags, (std::vector<std::string>{"NR", "NAME"}));
  t.SetIndexName("NR");
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    ++n;
    const int i = kRecords + 1 - n;  // NR counts down
    EXPECT_EQ(t.AsString("NAME"), "name" + std::to_string(i));
    EXPECT_EQ(t.AsString("TEXT"), Memo(i));
    EXPECT_EQ(t.AsString("BemerkungLang"), "b" + std::to_string(i));
  }
  EXPECT_EQ(n, kRecords);
  EXPECT_EQ(xbase::CheckTableIndex(t), std::vector<std::string>{});
}

ReplacementStep g_kill_step;
std::vector<ReplacementStep> g_steps;

void KillAtStep(ReplacementStep step) {
  if (step == g_kill_step) raise(SIGKILL);
}

void RecordStep(ReplacementStep step) {
  g_steps.push_back(step);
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

// Which way a creation takes: a table new to its folder goes without a journal; a table that
// is there (or a half-renamed set of one, which names no table but has files under the final
// names) goes through the journal, so that its files are replaced whatever state they are in.
TEST(NewTableCommit, ATableNewToItsFolderGoesWithoutAJournalAnyOtherThroughIt) {
  using RS = ReplacementStep;
  const std::vector<RS> without_journal = {RS::NewFilesWritten, RS::FirstFileRenamed,
                                           RS::CompanionsInPlace, RS::AllFilesApplied};
  const std::vector<RS> with_journal = {RS::NewFilesWritten, RS::JournalWritten,
                                        RS::FirstFileRenamed, RS::AllFilesApplied,
                                        RS::JournalRemoved};
  testing_support::TempDir dir;
  xbase::SetReplacementStepHook(RecordStep);

  g_steps.clear();
  CreateTable(dir.path());
  EXPECT_EQ(g_steps, without_journal) << "new table";
  ExpectCompleteTable(dir.path());

  g_steps.clear();
  CreateTable(dir.path());
  EXPECT_EQ(g_steps, with_journal) << "over the existing table";
  ExpectCompleteTable(dir.path());

  // Only a companion left where the data file is missing.
  fs::remove(dir / "kunde.dbf");
  fs::remove(dir / "kunde.lfn");
  g_steps.clear();
  CreateTable(dir.path());
  EXPECT_EQ(g_steps, with_journal) << "over a half-renamed set";
  ExpectCompleteTable(dir.path());
  xbase::SetReplacementStepHook(nullptr);
}

// A table without memo fields, long names or tags has its data file only: the data file is
// renamed into place alone.
TEST(NewTableCommit, ATableOfTheDataFileAloneIsPutInPlaceByItsRename) {
  using RS = ReplacementStep;
  testing_support::TempDir dir;
  xbase::SetReplacementStepHook(RecordStep);
  g_steps.clear();
  {
    xbase::Environment env;
    Table t(env);
    t.CreateNew(dir / "kurz", xbase::kDriverNsx, 1);
    t.CreateField("NAME", "C", 10, 0);
    t.CreateExec();
    t.SetDatabaseName(dir.path());
    t.SetTableName("kurz");
    t.SetExclusive(true);
    t.Open();
    t.Append();
    t.SetValue("NAME", "eins");
    t.Post();
    t.Close();
  }
  xbase::SetReplacementStepHook(nullptr);
  EXPECT_EQ(g_steps,
            (std::vector<RS>{RS::NewFilesWritten, RS::CompanionsInPlace, RS::AllFilesApplied}));
  EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"kurz.dbf"});
  xbase::Environment env;
  Table t(env);
  t.SetDatabaseName(dir.path());
  t.SetTableName("kurz");
  t.Open();
  EXPECT_EQ(t.RecCount(), 1u);
  EXPECT_EQ(t.AsString("NAME"), "eins");
}

}  // namespace
