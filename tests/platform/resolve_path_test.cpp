// Looking paths up without regard to letter case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
