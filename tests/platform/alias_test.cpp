// Reading the installation folder from the alias file.
#include "platform/alias.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

TEST(AliasTest, TakesTheFirstParameterLineFromItsSixthCharacter) {
  const std::string long_folder = "/" + std::string(300, 'x');
  // 254 ASCII letters and an umlaut make 255 characters but 256 bytes.
  const std::string umlaut_folder = "/" + std::string(253, 'y') + "ä/zzz";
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
  setenv("VLUP_ALIAS_FILE", "", 1);
  EXPECT_EQ(platform::AliasFile(), "/etc/veldra/alias.cfg");
  unsetenv("VLUP_ALIAS_FILE");
  EXPECT_EQ(platform::AliasFile(), "/etc/veldra/alias.cfg");
}

}  // namespace
