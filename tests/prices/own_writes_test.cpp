// The list of files the reorganisation rebuilt (neuaufbau.lst): the marks of one supplier's
// files are written together, and the list comes out as if each file had been noted alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/letters.h"
#include "price_setup.h"
#include "prices/own_writes.h"
#include "support/index_probe.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

struct Note {
  std::string file;     // the name noted
  std::string content;  // the file's content at that moment
};

struct BatchCase {
  const char* name;
  std::string earlier_list;  // "" for no list at all
  std::vector<Note> notes;
};

// The list a batch writes equals the list that noting each file alone would have written.
TEST(OwnWritesBatch, WritesTheSameListAsNotingEachFileAlone) {
  const std::vector<BatchCase> cases = {
      {"no list before", "", {{"ABtyp.dbf", "eins"}, {"ABpreis.dbf", "zwei zwei"}}},
      {"other suppliers' lines stay in their order",
       "CDtyp.dbf\t4\t0000ABCD\r\nCDzu.dbf\t7\t12345678\r\n",
       {{"ABtyp.dbf", "eins"}, {"ABzu.dbf", "drei"}}},
      {"an earlier line of the same file is replaced, whatever its letter case",
       "abtyp.DBF\t4\t0000ABCD\r\nCDzu.dbf\t7\t12345678\r\nABzu.dbf\t1\t00000001\r\n",
       {{"ABtyp.dbf", "eins"}, {"ABzu.dbf", "drei"}}},
      {"a file noted twice keeps its last mark",
       "CDzu.dbf\t7\t12345678\r\n",
       {{"ABtyp.dbf", "eins"}, {"ABzu.dbf", "drei"}, {"ABTYP.dbf", "eins, geändert"}}},
      {"unreadable lines are dropped as before",
       "kaputt\r\nABcol.dbf\tx\t1\r\nCDzu.dbf\t7\t12345678\r\n",
       {{"ABcol.dbf", "vier"}}},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir alone_temp, batch_temp;
    const fs::path alone_dir(alone_temp.path()), batch_dir(batch_temp.path());
    for (const fs::path& dir : {alone_dir, batch_dir}) {
      fs::create_directories(dir / "sich");
      if (!c.earlier_list.empty()) WriteBytes(dir / "sich" / "neuaufbau.lst", c.earlier_list);
    }

    prices::OwnWritesBatch batch((batch_dir / "sich").string());
    for (const Note& n : c.notes) {
      WriteBytes(alone_dir / n.file, n.content);
      ASSERT_TRUE(prices::NoteOwnWrite((alone_dir / "sich").string(), n.file,
                                       (alone_dir / n.file).string()));
      WriteBytes(batch_dir / n.file, n.content);
      ASSERT_TRUE(batch.Note(n.file, (batch_dir / n.file).string()));
    }
    // Nothing reaches the list before Write.
    EXPECT_EQ(fs::exists(batch_dir / "sich" / "neuaufbau.lst")
                  ? ReadFile((batch_dir / "sich" / "neuaufbau.lst").string())
                  : std::string(),
              c.earlier_list);
    EXPECT_TRUE(batch.Write().empty());
    EXPECT_EQ(ReadFile((batch_dir / "sich" / "neuaufbau.lst").string()),
              ReadFile((alone_dir / "sich" / "neuaufbau.lst").string()));
    for (size_t i = 0; i < c.notes.size(); ++i) {
      const Note& n = c.notes[i];
      // A name noted again later (in any letter case) counts with its last mark only.
      const bool noted_again = std::any_of(
          c.notes.begin() + static_cast<long>(i) + 1, c.notes.end(),
          [&](const Note& later) { return base::EqualIgnoringAsciiCase(later.file, n.file); });
      if (noted_again) continue;
      EXPECT_TRUE(prices::WrittenByUsUnchanged((batch_dir / "sich").string(), n.file,
                                               (batch_dir / n.file).string()))
          << n.file;
    }
  }
}

TEST(OwnWritesBatch, AFileThatCannotBeReadIsLeftOutAndAListThatCannotBeWrittenNamesEveryFile) {
  testing_support::TempDir temp;
  const fs::path dir(temp.path());
  WriteBytes(dir / "ABtyp.dbf", "eins");
  WriteBytes(dir / "ABzu.dbf", "drei");

  // The backup folder is missing: the list cannot be written.
  prices::OwnWritesBatch batch((dir / "sich").string());
  EXPECT_FALSE(batch.Note("ABcol.dbf", (dir / "ABcol.dbf").string()));
  EXPECT_TRUE(batch.Note("ABtyp.dbf", (dir / "ABtyp.dbf").string()));
  EXPECT_TRUE(batch.Note("ABzu.dbf", (dir / "ABzu.dbf").string()));
  EXPECT_EQ(batch.Write(), (std::vector<std::string>{"ABtyp.dbf", "ABzu.dbf"}));
  EXPECT_FALSE(fs::exists(dir / "sich"));

  // The batch is empty afterwards: once the folder is there, a Write writes nothing.
  fs::create_directories(dir / "sich");
  EXPECT_TRUE(batch.Write().empty());
  EXPECT_FALSE(fs::exists(dir / "sich" / "neuaufbau.lst"));
}

// A run that ends at family seven (its central table lacks CODE, the field of the family's key)
// has rebuilt the supplier's first six files: their marks reach the list, so that the next run
// knows them as its own.
TEST(OwnWritesBatch, TheFilesFinishedBeforeAFailureAreInTheList) {
  prices_test::PriceRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  t.Suppliers({"AB", "CD"});
  std::vector<testing_support::Column> range = prices_test::CentralColumns("GL6RANGE");
  std::erase_if(range, [](const testing_support::Column& c) { return c.name == "CODE"; });
  fs::remove(t.data() + "/gl6range.dbf");
  testing_support::WriteTable(t.data(), "gl6range", {range, {}, {}, {}});
  EXPECT_THROW(t.Reorganise(), std::exception);

  const std::string list = ReadFile(t.backups() + "/neuaufbau.lst");
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 6) << list;
  for (const char* suffix : {"typ", "preis", "col", "zu", "6kopf", "6typ"}) {
    const std::string file = std::string("AB") + suffix + ".dbf";
    EXPECT_TRUE(prices::WrittenByUsUnchanged(t.backups(), file, t.prices() + "/" + file)) << file;
  }
}

}  // namespace
