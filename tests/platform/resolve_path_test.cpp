// Looking paths up without regard to letter case.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/fs.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Changes the working folder for the lifetime of the object.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST(ResolvePathTest, FindsEntriesSpelledInAnotherCase) {
  TempDir dir;
  WriteFile(dir / "daten/artikel.dbf", "a");
  WriteFile(dir / "daten/reports/Gläser mit Refra.rtm", "g");
  WriteFile(dir / "daten/Öffnungszeiten.txt", "o");
  WriteFile(dir / "Café/Élan/Šéf/œuvre/ÿ.txt", "x");
  WriteFile(dir / "daten/straße.dbf", "s");
  WriteFile(dir / "daten/MiXeD.Nsx", "m");

  struct Case {
    const char* asked;
    const char* expected;
  } cases[] = {
      {"daten/artikel.dbf", "daten/artikel.dbf"},  // exact
      {"daten/ARTIKEL.DBF", "daten/artikel.dbf"},  // file name
      {"DATEN/artikel.dbf", "daten/artikel.dbf"},  // folder component
      {"DaTeN/ArTiKeL.dBf", "daten/artikel.dbf"},  // both
      {"daten/mixed.nsx", "daten/MiXeD.Nsx"},      // disk has the capitals
      {"DATEN/REPORTS/GLÄSER MIT REFRA.RTM", "daten/reports/Gläser mit Refra.rtm"},
      {"daten/öffnungszeiten.TXT", "daten/Öffnungszeiten.txt"},    // ö asked, Ö on disk
      {"CAFÉ/éLAN/ŠÉF/ŒUVRE/Ÿ.TXT", "Café/Élan/Šéf/œuvre/ÿ.txt"},  // é É š Š œ Œ ÿ Ÿ
      {"DATEN/STRAßE.DBF", "daten/straße.dbf"},                    // ß stays ß
      {"DATEN/STRASSE.DBF", "daten/STRASSE.DBF"},                  // ß is not "SS"
      {"DATEN/fehlt.dbf", "daten/fehlt.dbf"},                      // missing file
      {"DATEN/NEU/ARTIKEL.DBF", "daten/NEU/ARTIKEL.DBF"},          // nothing below a gap
      {"daten//ARTIKEL.DBF", "daten//artikel.dbf"},                // separators kept
      {"DATEN/", "daten/"},
      {"DATEN/REPORTS/../ARTIKEL.DBF", "daten/reports/../artikel.dbf"},  // ".." passed through
      {"./DATEN/./ARTIKEL.DBF", "./daten/./artikel.dbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ResolvePath(dir / c.asked), dir / c.expected) << c.asked;
  }

  // Relative paths are looked up from the working folder.
  WorkingFolder cwd(dir.path());
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ResolvePath(c.asked), c.expected) << c.asked;
  }
}

TEST(ResolvePathTest, PrefersTheExactSpellingThenTheFirstInByteOrder) {
  TempDir dir;
  WriteFile(dir / "x/Kunde.dbf", "1");
  WriteFile(dir / "x/KUNDE.DBF", "2");
  WriteFile(dir / "x/kunde.dbf", "3");

  EXPECT_EQ(platform::ResolvePath(dir / "x/kunde.dbf"), dir / "x/kunde.dbf");
  EXPECT_EQ(platform::ResolvePath(dir / "x/Kunde.dbf"), dir / "x/Kunde.dbf");
  // No exact entry: "KUNDE.DBF" < "Kunde.dbf" < "kunde.dbf" in byte order.
  EXPECT_EQ(platform::ResolvePath(dir / "x/kUNDE.DBF"), dir / "x/KUNDE.DBF");
}

TEST(ResolvePathTest, LeavesPathsAloneThatCannotBeLookedUp) {
  TempDir dir;
  WriteFile(dir / "datei", "f");
  struct Case {
    std::string asked, expected;
  } cases[] = {
      {"", ""},
      {"/", "/"},
      {dir / "DATEI/UNTER", dir / "datei/UNTER"},    // a file is not a folder
      {dir / "\xff\xfe.DBF", dir / "\xff\xfe.DBF"},  // not UTF-8, does not exist
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ResolvePath(c.asked), c.expected) << c.asked;
}

TEST(ResolvePathTest, NamesThatAreNotUtf8MatchOnlyThemselves) {
  TempDir dir;
  WriteFile(dir / "\xe4rger.txt", "latin-1 on disk");  // "ärger" in Windows-1252 bytes
  EXPECT_EQ(platform::ResolvePath(dir / "\xe4RGER.TXT"), dir / "\xe4rger.txt");
  EXPECT_EQ(platform::ResolvePath(dir / "\xc4RGER.TXT"), dir / "\xc4RGER.TXT");
  EXPECT_EQ(platform::ResolvePath(dir / "ÄRGER.TXT"), dir / "ÄRGER.TXT");
}

// Runs `change` in another process, as another program working on the same folder would.
void InAnotherProcess(const std::function<void()>& change) {
  const pid_t pid = fork();
  if (pid == 0) {
    change();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A folder listing is kept between lookups only while the folder is unchanged. The folders
// here are left alone long enough to count as settled, so the first lookup keeps its listing;
// the change that follows at once, by this process or another, must still be seen.
TEST(ResolvePathTest, SeesEveryChangeOfAFolderBetweenTwoLookups) {
  namespace fs = std::filesystem;
  TempDir dir;
  struct Case {
    const char* name;
    const char* before;  // the file in the folder at first; "" for none
    const char* asked;
    const char* found_before;
    std::function<void(const fs::path&)> change;
    const char* found_after;
  } cases[] = {
      {"created by us", "a.dbf", "B.DBF", "B.DBF",
       [](const fs::path& f) { WriteFile(f / "b.dbf", "b"); }, "b.dbf"},
      {"deleted by us", "c.dbf", "C.DBF", "c.dbf",
       [](const fs::path& f) { fs::remove(f / "c.dbf"); }, "C.DBF"},
      {"renamed by us", "d.dbf", "D.DBF", "d.dbf",
       [](const fs::path& f) { fs::rename(f / "d.dbf", f / "D.dbf"); }, "D.dbf"},
      {"variant first in byte order added by us", "e.dbf", "e.DBF", "e.dbf",
       [](const fs::path& f) { WriteFile(f / "E.dbf", "E"); }, "E.dbf"},
      {"created by another process", "", "F.DBF", "F.DBF",
       [](const fs::path& f) { InAnotherProcess([&] { WriteFile(f / "f.dbf", "f"); }); }, "f.dbf"},
      {"deleted by another process", "g.dbf", "G.DBF", "g.dbf",
       [](const fs::path& f) { InAnotherProcess([&] { fs::remove(f / "g.dbf"); }); }, "G.DBF"},
      {"renamed by another process", "h.dbf", "H.DBF", "h.dbf",
       [](const fs::path& f) { InAnotherProcess([&] { fs::rename(f / "h.dbf", f / "H.Dbf"); }); },
       "H.Dbf"},
      {"folder replaced by another process", "i.dbf", "I.DBF", "i.dbf",
       [](const fs::path& f) {
         InAnotherProcess([&] {
           fs::remove_all(f);
           WriteFile(f / "j.dbf", "j");
           WriteFile(f / "I.dbf", "I");
         });
       },
       "I.dbf"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    fs::create_directories(dir / std::to_string(i));
    if (*cases[i].before != 0) WriteFile(fs::path(dir / std::to_string(i)) / cases[i].before, "x");
  }
  // Longer than the settling time of file systems that keep whole seconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const fs::path folder = dir / std::to_string(i);
    const auto at = [&](const char* name) { return (folder / name).string(); };
    EXPECT_EQ(platform::ResolvePath(at(c.asked)), at(c.found_before)) << c.name;
    EXPECT_EQ(platform::ResolvePath(at(c.asked)), at(c.found_before)) << c.name;
    c.change(folder);
    EXPECT_EQ(platform::ResolvePath(at(c.asked)), at(c.found_after)) << c.name;
    EXPECT_EQ(platform::ResolvePath(at(c.asked)), at(c.found_after)) << c.name;
  }
}

}  // namespace
