// The manifest of a backup and what a restore reads from a backup folder: a complete manifest
// is offered, every other state of it is not, and a backup from before manifests is offered
// as the table sets found in its folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/crc32.h"
#include "files/backup_contents.h"
#include "files/backup_manifest.h"
#include "files/file_checksum.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using files::BackupContents;
using files::ManifestState;
using testing_support::Contains;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

uint32_t Crc(const std::string& s) {
  return base::Crc32(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// A backup folder with three files and its complete manifest.
struct Backup {
  Backup() {
    WriteFile(dir / "sich/artikel.dbf", "ARTIKEL-DATEN");
    WriteFile(dir / "sich/artikel.nsx", std::string(3000, '\x01'));
    WriteFile(dir / "sich/Gläser mit Refra.rtm", "R");
    std::string failure;
    written = files::WriteCompleteManifest(dir / "sich", dir / "daten", 1797245260,
                                           {"artikel.dbf", "artikel.nsx", "Gläser mit Refra.rtm"},
                                           &failure);
    EXPECT_TRUE(written) << failure;
  }
  std::string manifest() const { return dir / "sich/vlup-sicherung.txt"; }
  TempDir dir;
  bool written = false;
};

TEST(BackupManifestTest, TheCompleteManifestListsEveryFileWithSizeAndChecksum) {
  Backup b;
  const files::ManifestRead read = files::ReadBackupManifest(b.dir / "sich");
  ASSERT_EQ(read.state, ManifestState::Complete) << read.problem;
  EXPECT_EQ(read.manifest.written, 1797245260);
  EXPECT_EQ(read.manifest.data_folder, b.dir / "daten");
  ASSERT_EQ(read.manifest.files.size(), 3u);
  EXPECT_EQ(read.manifest.files[0].name, "artikel.dbf");
  EXPECT_EQ(read.manifest.files[0].sum.size, 13u);
  EXPECT_EQ(read.manifest.files[0].sum.crc, Crc("ARTIKEL-DATEN"));
  EXPECT_EQ(read.manifest.files[1].sum.size, 3000u);
  EXPECT_EQ(read.manifest.files[1].sum.crc, Crc(std::string(3000, '\x01')));
  EXPECT_EQ(read.manifest.files[2].name, "Gläser mit Refra.rtm");
  // The text a person reads: the format line, the time in both forms, one line per file, the
  // closing line with the count.
  const std::string text = ReadFile(b.manifest());
  EXPECT_EQ(text.rfind("VLUP-SICHERUNG\t1\nZeitpunkt\t1797245260\t", 0), 0u) << text;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc("ARTIKEL-DATEN"));
  EXPECT_TRUE(Contains(text, std::string("\nDatei\t13\t") + hex + "\tartikel.dbf\n")) << text;
  EXPECT_TRUE(Contains(text, "\nEnde\t3\t")) << text;
  EXPECT_FALSE(fs::exists(b.manifest() + ".tmp"));
}

// Every way a manifest can be other than complete: none of them is offered.
TEST(BackupManifestTest, AManifestThatIsNotExactlyAsWrittenIsNotComplete) {
  struct Case {
    const char* name;
    std::function<std::string(std::string)> change;
    ManifestState state;
  };
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const Case cases[] = {
      {"as written", [](std::string t) { return t; }, ManifestState::Complete},
      {"closing line missing", [](std::string t) { return t.substr(0, t.rfind("Ende\t")); },
       ManifestState::Incomplete},
      {"header only", [](std::string t) { return t.substr(0, t.find("Datei\t")); },
       ManifestState::Incomplete},
      {"a size changed", [&](std::string t) { return replace(t, "Datei\t13\t", "Datei\t14\t"); },
       ManifestState::Damaged},
      {"a name changed", [&](std::string t) { return replace(t, "artikel.nsx", "artikel.smt"); },
       ManifestState::Damaged},
      {"a file line dropped",
       [&](std::string t) {
         const size_t at = t.find("Datei\t3000");
         return t.erase(at, t.find('\n', at) - at + 1);
       },
       ManifestState::Damaged},
      {"text after the closing line", [](std::string t) { return t + "Datei\t1\t00000000\tx\n"; },
       ManifestState::Damaged},
      {"another format", [&](std::string t) { return replace(t, "VLUP-SICHERUNG\t1", "VLUP\t2"); },
       ManifestState::Damaged},
      {"unknown line", [&](std::string t) { return replace(t, "Datei\t3000", "Akte\t3000"); },
       ManifestState::Damaged},
  };
  for (const Case& c : cases) {
    Backup b;
    WriteFile(b.manifest(), c.change(ReadFile(b.manifest())));
    const files::ManifestRead read = files::ReadBackupManifest(b.dir / "sich");
    EXPECT_EQ(read.state, c.state) << c.name << ": " << read.problem;
    if (c.state == ManifestState::Damaged) {
      EXPECT_TRUE(Contains(read.problem, "vlup-sicherung.txt")) << c.name << ": " << read.problem;
    }
    const BackupContents contents = files::ReadBackupContents(b.dir / "sich");
    EXPECT_EQ(contents.kind == BackupContents::Kind::Complete, c.state == ManifestState::Complete)
        << c.name;
  }
  TempDir empty;
  EXPECT_EQ(files::ReadBackupManifest(empty.path()).state, ManifestState::Missing);
}

// Reading the backups for their checksums is followed file by file up to each file's size, so
// that a window stays alive through a large table; the manifest is the same with or without.
TEST(BackupManifestTest, TheChecksumReadTellsItsProgressPerFile) {
  TempDir dir;
  WriteFile(dir / "sich/artikel.dbf", std::string((3 << 20) + 5, 'A'));  // several pieces
  WriteFile(dir / "sich/leer.dbf", "");
  struct Heard {
    std::string name;
    std::vector<std::pair<uint64_t, uint64_t>> steps;
  };
  std::vector<Heard> heard;
  std::string failure;
  ASSERT_TRUE(files::WriteCompleteManifest(
      dir / "sich", dir / "daten", 1, {"artikel.dbf", "leer.dbf"}, &failure,
      [&heard](const std::string& name) -> platform::FileProgress {
        heard.push_back({name, {}});
        const size_t index = heard.size() - 1;
        return [&heard, index](uint64_t done, uint64_t total) {
          heard[index].steps.emplace_back(done, total);
        };
      }))
      << failure;
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].name, "artikel.dbf");
  ASSERT_EQ(heard[0].steps.size(), 4u);
  EXPECT_EQ(heard[0].steps.front(), std::make_pair(uint64_t{1} << 20, uint64_t{(3 << 20) + 5}));
  EXPECT_EQ(heard[0].steps.back(),
            std::make_pair(uint64_t{(3 << 20) + 5}, uint64_t{(3 << 20) + 5}));
  EXPECT_EQ(heard[1].name, "leer.dbf");
  EXPECT_TRUE(heard[1].steps.empty());

  const files::ManifestRead read = files::ReadBackupManifest(dir / "sich");
  ASSERT_EQ(read.state, ManifestState::Complete) << read.problem;
  EXPECT_EQ(read.manifest.files[0].sum.size, uint64_t{(3 << 20) + 5});
  EXPECT_EQ(read.manifest.files[0].sum.crc, Crc(std::string((3 << 20) + 5, 'A')));
}

// What the restore offers: table sets by their data file, with the manifest's figures; files of
// no table and companions without their data file are never put back alone.
TEST(BackupContentsTest, TableSetsAreGroupedByTheirDataFile) {
  TempDir dir;
  const std::vector<std::string> names = {"ARTIKEL.DBF", "artikel.nsx", "Artikel.SMT",
                                          "qvini.cod",   "kasse.nsx",   "arzt.dbf"};
  for (const std::string& name : names) WriteFile(dir / "sich/" + name, name);
  std::string failure;
  ASSERT_TRUE(files::WriteCompleteManifest(dir / "sich", dir / "daten", 1, names, &failure))
      << failure;

  BackupContents with = files::ReadBackupContents(dir / "sich");
  ASSERT_EQ(with.kind, BackupContents::Kind::Complete);
  ASSERT_EQ(with.tables.size(), 2u);
  EXPECT_EQ(with.tables[0].name, "ARTIKEL.DBF");
  ASSERT_TRUE(with.tables[0].files[1]);  // memo
  EXPECT_EQ(with.tables[0].files[1]->name, "Artikel.SMT");
  ASSERT_TRUE(with.tables[0].files[2]);  // index
  EXPECT_EQ(with.tables[0].files[2]->sum->crc, Crc("artikel.nsx"));
  EXPECT_FALSE(with.tables[0].files[3]);  // no long names
  EXPECT_EQ(with.tables[1].name, "arzt.dbf");
  EXPECT_EQ(with.not_restored, (std::vector<std::string>{"qvini.cod", "kasse.nsx"}));

  // The same folder as a backup from before manifests: found in the folder, unchecked.
  fs::remove(dir / "sich/vlup-sicherung.txt");
  fs::create_directories(dir / "sich/M02");  // a client's subfolder is no file of this backup
  WriteFile(dir / "sich/artikel.dbf.vlup-tmp", "x");
  BackupContents without = files::ReadBackupContents(dir / "sich");
  ASSERT_EQ(without.kind, BackupContents::Kind::WithoutManifest);
  ASSERT_EQ(without.tables.size(), 2u);
  EXPECT_EQ(without.tables[0].name, "ARTIKEL.DBF");
  EXPECT_FALSE(without.tables[0].files[0]->sum);
  EXPECT_EQ(without.not_restored, (std::vector<std::string>{"kasse.nsx"}));

  // A header alone: a backup under way or broken off.
  ASSERT_TRUE(files::WriteBackupManifest(dir / "sich", {5, dir / "daten", {}}, false, &failure));
  EXPECT_EQ(files::ReadBackupContents(dir / "sich").kind, BackupContents::Kind::NotOffered);
  // No folder, or one without tables: no backup.
  EXPECT_EQ(files::ReadBackupContents(dir / "gibtsnicht").kind, BackupContents::Kind::None);
  EXPECT_EQ(files::ReadBackupContents(dir / "sich/M02").kind, BackupContents::Kind::None);
}

}  // namespace

namespace {

// The comparison that decides whether a backup file is linked instead of copied: equal bytes
// give the checksum of one read; any difference, also past the first megabyte, gives none.
TEST(SumIfSameContentTest, EqualFilesOnlyGiveTheirSum) {
  TempDir dir;
  const std::string big(3 * (1 << 20) + 17, 'x');
  std::string late_difference = big;
  late_difference[late_difference.size() - 1] = 'y';
  struct Case {
    const char* name;
    std::string a, b;
    bool same;
  } cases[] = {
      {"equal, several pieces", big, big, true},
      {"equal, empty", "", "", true},
      {"last byte differs", big, late_difference, false},
      {"b longer", "abc", "abcd", false},
      {"b shorter", "abcd", "abc", false},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "a", c.a);
    WriteFile(dir / "b", c.b);
    const std::optional<files::FileSum> sum = files::SumIfSameContent(dir / "a", dir / "b");
    ASSERT_EQ(sum.has_value(), c.same) << c.name;
    if (c.same) {
      EXPECT_EQ(sum->size, c.a.size()) << c.name;
      EXPECT_EQ(sum->crc, Crc(c.a)) << c.name;
    }
  }
  EXPECT_FALSE(files::SumIfSameContent(dir / "a", dir / "fehlt"));
}

}  // namespace
