// Reading the installation folder from the alias file.
#include "platform/alias.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// The parameter name is not checked, so "PATH=" and "PFAD=" both give what follows their five
// characters; "PATH=" alone has no sixth character and counts as not found.
TEST(AliasTest, TakesTheFirstParameterLineFromItsSixthCharacter) {
  // 301 characters, of which the "/" and 254 times 'x' must remain.
  const std::string long_folder = "/" + std::string(300, 'x');
  // 254 ASCII letters and an umlaut make 255 characters but 256 bytes.
  const std::string umlaut_folder = "/" + std::string(253, 'y') + "ä/zzz";
  // The limit counts characters while substr() counts bytes: umlaut_folder must keep "/", 253
  // letters and the two bytes of the umlaut, 256 bytes in all, and lose "/zzz". A limit of 255
  // bytes would split the umlaut.
  struct Case {
    const char* name;
    std::string content;
    bool found;
    std::string folder;
  } cases[] = {
      {"plain", "[veldra]\nPATH=/srv/VELDRA\n", true, "/srv/VELDRA"},
      {"trailing separator kept for the caller", "[veldra]\nPATH=/srv/VELDRA/\n", true,
       "/srv/VELDRA/"},
      {"Windows line ends and blanks", "  [VELDRA]  \r\n\r\n  PATH=/srv/VELDRA \r\n", true,
       "/srv/VELDRA"},
      {"any parameter name of four letters", "[veldra]\nPFAD=/srv/VELDRA\n", true, "/srv/VELDRA"},
      {"only the first parameter line", "[veldra]\nPATH=/eins\nPATH=/zwei\n", true, "/eins"},
      {"at most 255 characters", "[veldra]\nPATH=" + long_folder + "\n", true,
       long_folder.substr(0, 255)},
      {"a letter is never cut", "[veldra]\nPATH=" + umlaut_folder + "\n", true,
       umlaut_folder.substr(0, 256)},
      {"no line end at the end", "[veldra]\nPATH=/srv/VELDRA", true, "/srv/VELDRA"},
      {"other alias only", "[andere]\nPATH=/srv/ANDERE\n", false, ""},
      {"the next section ends the alias", "[veldra]\n[andere]\nPATH=/srv/ANDERE\n", false, ""},
      {"parameter line too short", "[veldra]\nPATH=\n", false, ""},
      {"empty file", "", false, ""},
  };
  TempDir temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(temp / "alias.cfg", c.content);
    const platform::AliasFolder alias = platform::ReadAliasFolder(temp / "alias.cfg", "veldra");
    EXPECT_EQ(alias.found, c.found);
    EXPECT_EQ(alias.folder, c.folder);
    // The problem text is filled exactly when no folder was found, and it must then name the file.
    EXPECT_EQ(alias.problem.empty(), c.found);
    if (!c.found) {
      EXPECT_NE(alias.problem.find(temp / "alias.cfg"), std::string::npos);
    }
  }
}

TEST(AliasTest, AMissingFileIsReportedNotThrown) {
  TempDir temp;
  const platform::AliasFolder alias = platform::ReadAliasFolder(temp / "fehlt.cfg", "veldra");
  EXPECT_FALSE(alias.found);
  EXPECT_EQ(alias.problem,
            "Die Alias-Datei " + (temp / "fehlt.cfg") + " kann nicht gelesen werden.");
}

TEST(AliasTest, TheEnvironmentChoosesTheFile) {
  setenv("VLUP_ALIAS_FILE", "/tmp/eigene.cfg", 1);
  EXPECT_EQ(platform::AliasFile(), "/tmp/eigene.cfg");
  // An empty value counts as not set and leads back to the system's file.
  setenv("VLUP_ALIAS_FILE", "", 1);
  EXPECT_EQ(platform::AliasFile(), platform::SystemAliasFile());
  // Also leaves the variable unset for tests that run later in this process.
  unsetenv("VLUP_ALIAS_FILE");
  EXPECT_EQ(platform::AliasFile(), platform::SystemAliasFile());
}

TEST(AliasTest, TheSystemsFileLiesWhereTheSystemKeepsSettings) {
  if (platform::SystemHasDrives()) {
    // %ProgramData%\veldra\alias.cfg, written the way the program writes paths.
    const char* program_data = std::getenv("ProgramData");
    // Building a std::string from a null pointer is undefined, so the test has to stop here.
    ASSERT_NE(program_data, nullptr);
    std::string expected = std::string(program_data) + "/veldra/alias.cfg";
    for (char& c : expected) {
      if (c == '\\') c = '/';
    }
    EXPECT_EQ(platform::SystemAliasFile(), expected);
  } else {
    EXPECT_EQ(platform::SystemAliasFile(), "/etc/veldra/alias.cfg");
  }
}

TEST(DriveMapTest, ReadsTheDrivesSectionOnly) {
  TempDir temp;
  // Only C and D are valid drive lines: the letter is raised to a capital, blanks, a colon and the
  // trailing separator go. A comment, two letters, a digit, an empty folder and a line without '='
  // are skipped, as are the C and G lines in other sections.
  WriteFile(temp / "alias.cfg",
            "[veldra]\nPATH=/srv/VELDRA\nC=/nicht/hier\n"
            "[Laufwerke]\r\n; Kommentar\r\n c = /srv/veldra-c/ \r\nD:=/mnt/d\r\n"
            "XY=/zu/lang\r\n1=/keine/ziffer\r\nE=\r\nF\r\n"
            "[andere]\nG=/srv/g\n");
  const platform::DriveMap drives = platform::ReadDriveMap(temp / "alias.cfg");
  EXPECT_EQ(drives, (platform::DriveMap{{'C', "/srv/veldra-c"}, {'D', "/mnt/d"}}));
  // The installation folder is read as before beside the section.
  EXPECT_EQ(platform::ReadAliasFolder(temp / "alias.cfg", "veldra").folder, "/srv/VELDRA");
  // A missing file gives an empty map and no error.
  EXPECT_TRUE(platform::ReadDriveMap(temp / "fehlt.cfg").empty());
}

TEST(DriveMapTest, MapsWindowsPathsThroughTheDriveMap) {
  // R checks the join: "/" and "\M9" must give "/M9", not "//M9", which would look like a share.
  const platform::DriveMap drives = {{'C', "/srv/veldra-c"}, {'R', "/"}};
  // Without a folder in the map, a drive or share is unknown on POSIX; Windows knows it itself
  // and uses the path as it is.
  struct Case {
    // A separator at the end survives as '/', but "C:\" alone gives the mapped folder without one.
    // "C:VELDRA" is taken from the mapped folder as well.
    const char* written;
    std::optional<std::string> path;
    std::optional<std::string> on_windows;
  } cases[] = {
      {"C:\\VELDRA\\M9", "/srv/veldra-c/VELDRA/M9", "/srv/veldra-c/VELDRA/M9"},
      {"c:\\VELDRA\\M9\\", "/srv/veldra-c/VELDRA/M9/", "/srv/veldra-c/VELDRA/M9/"},
      {"C:VELDRA", "/srv/veldra-c/VELDRA", "/srv/veldra-c/VELDRA"},
      {"C:\\", "/srv/veldra-c", "/srv/veldra-c"},
      {"R:\\M9", "/M9", "/M9"},  // a drive mapped to the top folder
      {"D:\\VELDRA\\M9", std::nullopt, "D:/VELDRA/M9"},
      {"\\\\server\\veldra\\M9", std::nullopt, "//server/veldra/M9"},
      {"/srv/VELDRA/M9\\", "/srv/VELDRA/M9/", "/srv/VELDRA/M9/"},  // only the separators change
      {"mandant\\m9", "mandant/m9", "mandant/m9"},
      {"/srv/VELDRA/M9", "/srv/VELDRA/M9", "/srv/VELDRA/M9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(platform::MapWindowsPath(c.written, drives),
              platform::SystemHasDrives() ? c.on_windows : c.path);
    // The expected answer comes from the input itself: a colon in second place or a leading
    // backslash, so the one inside "mandant\m9" does not count. Reading written[1] needs a path
    // that is not empty.
    EXPECT_EQ(platform::HasWindowsDrive(c.written), c.written[1] == ':' || c.written[0] == '\\');
  }
}

}  // namespace
