// Looking paths up without regard to letter case.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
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
  std::filesystem::create_directory_symlink("daten", dir / "verweis");
  std::filesystem::create_symlink("daten/artikel.dbf", dir / "dateiverweis");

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
      {"verweis/ARTIKEL.DBF", "verweis/artikel.dbf"},  // a folder reached through a link
      {"VERWEIS/ARTIKEL.DBF", "verweis/artikel.dbf"},
      {"dateiverweis/ARTIKEL.DBF", "dateiverweis/ARTIKEL.DBF"},  // a link to a file
      {"daten/reports/../MIXED.NSX", "daten/reports/../MiXeD.Nsx"},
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

// The first lookup of a missing name keeps the folder's listing; the change that follows at
// once, by this process or another, must still be seen. The folders are left alone for a
// while first, as most folders of an installation are when a run begins.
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

// What a lookup must give, worked out from a fresh listing: the exact name when it exists,
// else the first spelling in byte order that differs from it only in ASCII case, else the
// name as asked.
std::string Expected(const std::filesystem::path& folder, const std::string& asked) {
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == asked) return name;
    if (lower(name) == lower(asked) && (found.empty() || name < found)) found = name;
  }
  return found.empty() ? asked : found;
}

// A folder that a run keeps changing (files created, renamed to other spellings, removed,
// folders made) between its lookups: every lookup answers for the folder as it is then.
TEST(ResolvePathTest, FollowsAFolderThatKeepsChanging) {
  namespace fs = std::filesystem;
  TempDir dir;
  const fs::path folder = dir / "preise";
  fs::create_directories(folder);
  const char* const stems[] = {"aatyp", "AAtyp", "AATYP", "abzu", "ABZU", "Abzu", "neu"};
  const char* const endings[] = {".dbf", ".DBF", ".nsx", ".dbf.new", ""};
  std::mt19937 random(20261215);
  const auto pick_name = [&] {
    return std::string(stems[random() % std::size(stems)]) + endings[random() % std::size(endings)];
  };
  for (int step = 0; step < 3000; ++step) {
    const std::string name = pick_name();
    const fs::path path = folder / name;
    std::error_code ec;
    switch (random() % 5) {
      case 0:
      case 1:
        if (!fs::exists(path)) WriteFile(path, "x");
        break;
      case 2:
        fs::rename(path, folder / pick_name(), ec);  // onto another spelling, or missing
        break;
      case 3:
        fs::remove(path, ec);
        break;
      case 4:
        fs::create_directory(path, ec);
        break;
    }
    const std::string asked = pick_name();
    ASSERT_EQ(platform::ResolvePath((folder / asked).string()),
              (folder / Expected(folder, asked)).string())
        << "step " << step << ", asked " << asked;
  }
}

// More changes between two lookups than the kernel queues notices of: the lost notices must
// not leave a listing behind that misses the last of them.
TEST(ResolvePathTest, SeesChangesBeyondTheNoticesQueued) {
  namespace fs = std::filesystem;
  long queued = 16384;
  if (std::ifstream limit("/proc/sys/fs/inotify/max_queued_events"); limit) limit >> queued;
  if (queued > 200000) GTEST_SKIP() << "the notice queue holds " << queued << " changes";
  TempDir dir;
  const fs::path folder = dir / "viele";
  fs::create_directories(folder);
  EXPECT_EQ(platform::ResolvePath((folder / "LETZTE.DBF").string()),
            (folder / "LETZTE.DBF").string());
  for (long i = 0; i <= queued; ++i) WriteFile(folder / ("f" + std::to_string(i)), "");
  WriteFile(folder / "letzte.dbf", "l");
  EXPECT_EQ(platform::ResolvePath((folder / "LETZTE.DBF").string()),
            (folder / "letzte.dbf").string());
  EXPECT_EQ(platform::ResolvePath((folder / "F0").string()), (folder / "f0").string());
}

// A child process made by fork looks names up too (a run's worker, a test's other program).
// It must not take the change notices meant for its parent's listings.
TEST(ResolvePathTest, AChildLookingUpNamesLeavesItsParentsListingRight) {
  namespace fs = std::filesystem;
  TempDir dir;
  const fs::path folder = dir / "geteilt";
  fs::create_directories(folder);
  EXPECT_EQ(platform::ResolvePath((folder / "K.DBF").string()), (folder / "K.DBF").string());
  InAnotherProcess([&] {
    WriteFile(folder / "k.dbf", "k");
    if (platform::ResolvePath((folder / "K.DBF").string()) != (folder / "k.dbf").string()) {
      _exit(1);
    }
  });
  EXPECT_EQ(platform::ResolvePath((folder / "K.DBF").string()), (folder / "k.dbf").string());
}

}  // namespace
