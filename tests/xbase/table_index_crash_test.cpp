// A child process rewrites an indexed table and is killed at a chosen point: CreateExec over
// it, appends and IndexTag (the structure update's way), or Pack. Afterwards the table and its
// index are either the old pair or the complete new pair, and the index agrees with the data.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/replacement.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace fs = std::filesystem;

namespace {

using xbase::ReplacementStep;
using xbase::Table;

// Deleting 4, 8 and 12 leaves the nine records that the packed table must have.
constexpr int kOldRecords = 12;  // every fourth one deleted
constexpr int kNewRecords = 30;

// The parent relies on this Open to settle an interrupted replacement before it looks at anything
// else.
void OpenKunde(Table& t, const std::string& folder, bool exclusive) {
  t.SetDatabaseName(folder);
  t.SetTableName("kunde");
  t.SetExclusive(exclusive);
  t.Open();
}

// Leaves a table with deleted records and one tag. The tag is built last, over records that
// already exist, and has no filter, so the deleted ones are in it too.
void WriteOldTable(const std::string& folder) {
  xbase::Environment env;
  Table t(env);
  t.CreateNew(folder + "/kunde", xbase::kDriverNsx, 2);
  t.CreateField("NAME", "C", 10, 0);
  t.CreateField("NOTIZ", "M", 10, 0);
  t.CreateExec();
  OpenKunde(t, folder, true);
  for (int i = 1; i <= kOldRecords; ++i) {
    t.Append();
    // 5 and 12 share no factor, so the twelve letters 'a' to 'l' each occur once but out of order:
    // record 1 gets 'f', record 2 'k', record 12 'a'. Walking the tag therefore gives another
    // order than the record numbers.
    t.SetValue("NAME", "alt" + std::string(1, static_cast<char>('a' + (i * 5) % kOldRecords)));
    t.SetValue("NOTIZ", std::string(static_cast<size_t>(i) * 30, 'x'));
    t.Post();
    if (i % 4 == 0) t.Delete();
  }
  t.IndexTag("", "ALTNAME", "NAME", 0, false, "");
}

// ---- What the child does ----------------------------------------------------------------------

ReplacementStep g_kill_step;

// Compares with a global because the hook is passed only the step. The signal ends the process on
// the spot, with no destructor run.
void KillAtStep(ReplacementStep step) {
  if (step == g_kill_step) raise(SIGKILL);
}

// Can be killed among the appends, after the tags, or by the hook at a replacement step. The first
// two must leave the old table and index untouched.
void RebuildTable(const std::string& folder, int kill_after_appends, bool kill_after_tags) {
  xbase::Environment env;
  Table t(env);
  t.CreateNew(folder + "/kunde", xbase::kDriverNsx, 2);
  t.CreateField("NAME", "C", 12, 0);
  t.CreateField("NR", "N", 5, 0);
  t.CreateExec();
  OpenKunde(t, folder, true);
  for (int i = 1; i <= kNewRecords; ++i) {
    // The value 10 kills at i = 11, after ten posted records; -1 never matches, as i starts at 1.
    if (i == kill_after_appends + 1) raise(SIGKILL);
    t.Append();
    t.SetValue("NAME", "neu" + std::to_string(i));
    // NR falls as the record number rises, from 29 in record 1 to 0 in record 30, so the NR tag
    // must deliver the records backwards.
    t.SetValue("NR", static_cast<double>(kNewRecords - i));
    t.Post();
  }
  t.IndexTag("", "NR", "NR", 0, false, ".not. DELETED()");
  t.IndexTag("", "NAME", "upper(NAME)", 0, true, ".not. DELETED()");
  // All new data and both tags exist here, yet the old pair is expected, so the new files may take
  // over no earlier than in Close.
  if (kill_after_tags) raise(SIGKILL);
  t.Close();
}

// Removing records renumbers those behind them, for example 5 becomes 4, so the old index would
// point to wrong records. Data and index have to be replaced together.
void PackTable(const std::string& folder) {
  xbase::Environment env;
  Table t(env);
  OpenKunde(t, folder, true);
  t.Pack();
  t.Close();
}

// ---- What the parent finds
// -----------------------------------------------------------------------

enum class Found { Old, Rebuilt, Packed };

// Accepts only a data file and an index of the same generation: the fields and the record count
// show which data file it is, the tag names show which index.
void ExpectPair(const std::string& folder, Found expected) {
  xbase::Environment env;
  // The old table is expected with its deleted records, which would otherwise be skipped and not
  // counted in entries.
  env.Deleted = false;
  Table t(env);
  OpenKunde(t, folder, false);  // finishes or drops the interrupted replacement
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name.find(".new") == std::string::npos &&
                name.find(".replace") == std::string::npos)
        << "übrig: " << name;
  }
  std::vector<std::string> tags;
  for (const xbase::IndexDef& d : t.IndexDefs()) tags.push_back(d.name);
  uint32_t entries = 0;
  if (expected == Found::Rebuilt) {
    EXPECT_EQ(t.FieldName(1), "NR");
    EXPECT_EQ(t.RecCount(), static_cast<uint32_t>(kNewRecords));
    EXPECT_EQ(tags, (std::vector<std::string>{"NR", "NAME"}));
    t.SetIndexName("NR");
    for (t.First(); !t.Eof(); t.Next()) {
      ++entries;
      // entries is already raised, so the first record in NR order is "neu30" (30 + 1 - 1) and the
      // last is "neu1".
      EXPECT_EQ(t.AsString("NAME"), "neu" + std::to_string(kNewRecords + 1 - entries));
    }
    EXPECT_EQ(entries, static_cast<uint32_t>(kNewRecords));
  } else {
    EXPECT_EQ(t.FieldName(1), "NOTIZ");
    // Twelve records before Pack, nine after the three deleted ones are gone.
    EXPECT_EQ(t.RecCount(), expected == Found::Old ? 12u : 9u);
    EXPECT_EQ(tags, (std::vector<std::string>{"ALTNAME"}));
    t.SetIndexName("ALTNAME");
    std::string last;
    for (t.First(); !t.Eof(); t.Next(), ++entries) {
      // Checks the order without listing the names; last starts empty, which is not greater than
      // any name.
      EXPECT_LE(last, t.AsString("NAME"));
      last = t.AsString("NAME");
      // In the old table the record numbers are those of the loop that wrote it, so every fourth
      // is deleted. After Pack no record may be.
      EXPECT_EQ(t.Deleted(), expected == Found::Old && t.RecNo() % 4 == 0);
    }
    // The tag has no filter, so walking it must reach as many records as the table counts.
    EXPECT_EQ(entries, t.RecCount());
  }
  // The walk above uses one tag; this compares the index with the data as a whole. Comparing with
  // an empty list prints the findings on failure.
  EXPECT_EQ(xbase::CheckTableIndex(t), std::vector<std::string>{});
}

// At most one kind of kill is set per row. With at_step false, step is a filler, and Pack ignores
// the two kill fields meant for the rebuild.
struct KillPoint {
  const char* name;
  bool pack;               // else CreateExec + appends + IndexTag
  int kill_after_appends;  // -1: none
  bool kill_after_tags;
  bool at_step;
  ReplacementStep step;
  Found expected;
};

class IndexedRewriteCrash : public testing::TestWithParam<KillPoint> {};

TEST_P(IndexedRewriteCrash, LeavesTheOldOrTheCompleteNewPair) {
  const KillPoint& k = GetParam();
  testing_support::TempDir dir;
  WriteOldTable(dir.path());
  // The child works on a copy of the process, so the hook it installs cannot fire when the parent
  // opens the table.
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
        RebuildTable(dir.path(), k.kill_after_appends, k.kill_after_tags);
      }
    } catch (...) {
      // Leaves without unwinding into the test framework; the code tells the parent that an
      // exception ended the rewrite.
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  // Waits for the end of the child, so that nobody else is working on the files when the parent
  // opens them.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (k.at_step || k.kill_after_appends >= 0 || k.kill_after_tags) {
    // A kill point that was never reached must fail here, or a row expecting the new pair would
    // pass without a crash.
    ASSERT_TRUE(WIFSIGNALED(status)) << k.name << ": the kill point was not reached";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
  } else {
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << k.name;
  }
  ExpectPair(dir.path(), k.expected);
}

using RS = ReplacementStep;
// Rows killed before the journal is written expect the old pair; from JournalWritten on, the next
// Open has to complete the replacement, index included.
const KillPoint kKillPoints[] = {
    {"rebuild_after_created", false, -1, false, true, RS::NewFilesWritten, Found::Old},
    {"rebuild_after_10_appends", false, 10, false, false, RS::NewFilesWritten, Found::Old},
    {"rebuild_after_tags", false, -1, true, false, RS::NewFilesWritten, Found::Old},
    {"rebuild_journal_written", false, -1, false, true, RS::JournalWritten, Found::Rebuilt},
    {"rebuild_first_file_renamed", false, -1, false, true, RS::FirstFileRenamed, Found::Rebuilt},
    {"rebuild_all_files_applied", false, -1, false, true, RS::AllFilesApplied, Found::Rebuilt},
    {"rebuild_journal_removed", false, -1, false, true, RS::JournalRemoved, Found::Rebuilt},
    {"rebuild_no_crash", false, -1, false, false, RS::NewFilesWritten, Found::Rebuilt},
    {"pack_new_files_written", true, -1, false, true, RS::NewFilesWritten, Found::Old},
    {"pack_journal_written", true, -1, false, true, RS::JournalWritten, Found::Packed},
    {"pack_first_file_renamed", true, -1, false, true, RS::FirstFileRenamed, Found::Packed},
    {"pack_all_files_applied", true, -1, false, true, RS::AllFilesApplied, Found::Packed},
    {"pack_no_crash", true, -1, false, false, RS::NewFilesWritten, Found::Packed},
};

// The row names serve as test names, so they need to be unique and free of blanks and hyphens.
INSTANTIATE_TEST_SUITE_P(KillPoints, IndexedRewriteCrash, testing::ValuesIn(kKillPoints),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
