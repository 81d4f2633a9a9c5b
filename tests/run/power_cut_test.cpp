// The protocol and the run journal through a power cut right after they were written: what is
// on the disk is what the program last said, whatever flushes of a whole run happen to follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "run/protocol.h"
#include "run/run_journal.h"
#include "support/power_cut_file_system.h"
#include "support/temp_dir.h"

namespace {

TEST(ProtocolPowerCutTest, FlushedLinesOutlastACut) {
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "vorhanden" : "neu");
    testing_support::TempDir dir;
    const std::string path = dir / "struprot.txt";
    if (existed) std::ofstream(path) << "frueher\n";
    testing_support::PowerCutFileSystem disk(dir.path(), {});
    {
      platform::FileSystemScope scope(disk);
      Protocol protocol;
      protocol.SetFile(path);
      ASSERT_TRUE(protocol.Line("Datenordner daten fertig"));
      protocol.Flush();
      disk.CutNow();
    }
    disk.Materialize();
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("Datenordner daten fertig"), std::string::npos) << text;
    if (existed) {
      EXPECT_EQ(text.rfind("frueher\n", 0), 0u) << text;
    }
  }
}

}  // namespace

namespace {

// The run journal through a power cut right after a step: the next run finds what the last
// one wrote.
TEST(JournalPowerCutTest, TheNextRunFindsWhatTheJournalLastSaid) {
  struct Case {
    const char* name;
    bool finished;  // the run ended and removed its journal before the cut
    RunJournal::Found next_finds;
  } cases[] = {
      {"begonnen", false, RunJournal::Found::Interrupted},
      {"beendet", true, RunJournal::Found::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const std::string daten = dir / "daten";
    std::filesystem::create_directories(daten);
    testing_support::PowerCutFileSystem disk(dir.path(), {});
    {
      platform::FileSystemScope scope(disk);
      RunJournal first;
      ASSERT_EQ(first.Begin(daten, "Optionen A", 1000), RunJournal::Found::None);
      if (c.finished) {
        first.SetFolder(daten, RunJournal::FolderState::Done);
        first.Finish();
      }
      disk.CutNow();
    }
    disk.Materialize();
    RunJournal next;
    EXPECT_EQ(next.Begin(daten, "Optionen B", 2000), c.next_finds);
  }
}

}  // namespace
