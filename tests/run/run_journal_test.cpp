// The run journal: what a run after an interruption reads from it, also when a power cut tore
// its last line, and that a journal held by a running run is not taken.
#include "run/run_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
using Folder = RunJournal::FolderState;
using Table = RunJournal::TableState;

TEST(RunJournalTest, ARunAfterAnInterruptionReadsWhereTheEarlierOneGot) {
  TempDir dir;
  const std::string daten = dir / "daten";
  fs::create_directories(daten);
  {
    RunJournal first;
    ASSERT_EQ(first.Begin(daten, "Optionen A", 1000), RunJournal::Found::None);
    ASSERT_TRUE(first.ok()) << first.failure();
    first.SetGeneration("G1");
    first.SetFolder(daten, Folder::Backup);
    first.SetFolder(daten, Folder::Tables);
    first.SetTable(daten + "/alt", "artikel", Table::OldCopied);
    first.SetTable(daten + "/alt", "artikel", Table::Built);
    first.PendingTableInPlace();
    first.SetTable(daten + "/alt", "arzt", Table::OldCopied);
    first.SetTable(daten + "/alt", "kasse", Table::Built);
    EXPECT_EQ(first.id(), RunJournal::IdFor(1000));
    // Killed here: the journal stays.
  }
  ASSERT_TRUE(fs::exists(daten + "/" + kRunJournalName));

  RunJournal second;
  ASSERT_EQ(second.Begin(daten, "Optionen B", 2000), RunJournal::Found::Interrupted);
  EXPECT_EQ(second.id(), RunJournal::IdFor(1000));
  EXPECT_EQ(second.started(), 1000);
  EXPECT_EQ(second.generation(), "G1");
  EXPECT_EQ(second.InterruptedFolder(daten), Folder::Tables);
  EXPECT_EQ(second.InterruptedFolder(dir / "mandant2"), Folder::None);
  // Table names and folders are matched without regard to case, as the file system does.
  EXPECT_EQ(second.InterruptedTable(daten + "/alt", "ARTIKEL"), Table::Done);
  EXPECT_EQ(second.InterruptedTable(daten + "/alt", "arzt"), Table::OldCopied);
  EXPECT_EQ(second.InterruptedTable(daten + "/alt", "kasse"), Table::Built);
  EXPECT_EQ(second.InterruptedTable(daten + "/alt", "bank"), Table::None);
  EXPECT_NE(ReadFile(daten + "/" + kRunJournalName).find("Fortsetzung\t2000\tOptionen B\n"),
            std::string::npos);
  second.Finish();
  EXPECT_FALSE(fs::exists(daten + "/" + kRunJournalName));

  RunJournal third;
  EXPECT_EQ(third.Begin(daten, "Optionen C", 3000), RunJournal::Found::None);
  EXPECT_EQ(third.generation(), "");
}

// A power cut may leave the last line torn, or a foreign tail: only whole lines of ours count,
// and the next lines follow the last good one.
TEST(RunJournalTest, ATornOrForeignTailIsIgnoredAndCutOff) {
  const std::string head =
      "VLUP-LAUF\t1\nLauf\t2026-12-18_10-00-00\t5\nOptionen\tx\nSicherung\tG\n"
      "Ordner\tTabellen\t/d\n";
  struct Case {
    const char* name;
    std::string tail;
    Folder expected;
  } cases[] = {
      {"whole", "Ordner\tfertig\t/d\n", Folder::Done},
      {"torn line", "Ordner\tfertig\t/d", Folder::Tables},
      {"unknown state", "Ordner\tvielleicht\t/d\nOrdner\tfertig\t/d\n", Folder::Tables},
      {"garbage", std::string("\0\0\0\0", 4), Folder::Tables},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / kRunJournalName, head + c.tail);
    RunJournal journal;
    ASSERT_EQ(journal.Begin(dir.path(), "neu", 9), RunJournal::Found::Interrupted);
    EXPECT_EQ(journal.InterruptedFolder("/d"), c.expected);
    EXPECT_EQ(journal.generation(), "G");
    journal.SetFolder("/e", Folder::Backup);
    const std::string text = ReadFile(dir / kRunJournalName);
    const std::string last = "Ordner\tSicherung\t/e\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last) << text;
    EXPECT_EQ(text.find('\0'), std::string::npos);
  }
}

TEST(RunJournalTest, AJournalHeldByARunningRunIsNotTakenNorAbandoned) {
  TempDir dir;
  RunJournal running;
  ASSERT_EQ(running.Begin(dir.path(), "a", 1), RunJournal::Found::None);
  RunJournal second;
  EXPECT_EQ(second.Begin(dir.path(), "b", 2), RunJournal::Found::Running);
  EXPECT_FALSE(second.active());
  EXPECT_FALSE(RunJournal::Abandon(dir.path()));
  EXPECT_TRUE(fs::exists(dir / kRunJournalName));
}

TEST(RunJournalTest, AnUnreadableJournalIsBegunAnew) {
  TempDir dir;
  WriteFile(dir / kRunJournalName, "etwas anderes\n");
  RunJournal journal;
  EXPECT_EQ(journal.Begin(dir.path(), "a", 7), RunJournal::Found::None);
  EXPECT_TRUE(journal.ok());
  EXPECT_EQ(ReadFile(dir / kRunJournalName).rfind("VLUP-LAUF\t1\n", 0), 0u);
}

}  // namespace
