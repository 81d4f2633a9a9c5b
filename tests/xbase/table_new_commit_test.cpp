// Which way the creation of a table goes: a table new to its folder is put in place by renames
// without a journal, the data file last; a table that is there, or files of a half-renamed set
// under the final names, go through the journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "new_table.h"
#include "support/temp_dir.h"
#include "xbase/replacement.h"

namespace fs = std::filesystem;

namespace {

using namespace new_table;
using xbase::ReplacementStep;

std::vector<ReplacementStep> g_steps;

void RecordStep(ReplacementStep step) {
  g_steps.push_back(step);
}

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
