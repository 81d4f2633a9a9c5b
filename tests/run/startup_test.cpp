// Where the start-up finds the installation, and what it fills in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "main_window_fakes.h"
#include "run/main_window_controller.h"
#include "support/temp_dir.h"

namespace {

using testing_support::AsciiUpper;
using testing_support::FakeMainWindow;
using testing_support::RecordingFolderList;
using testing_support::TempDir;

// Points the alias at a file for the lifetime of the object.
class AliasFileScope {
 public:
  explicit AliasFileScope(const std::string& path) { setenv("VLUP_ALIAS_FILE", path.c_str(), 1); }
  ~AliasFileScope() { unsetenv("VLUP_ALIAS_FILE"); }
};

struct StartupCase {
  const char* name;
  const char* program_dir;  // below the temporary folder
  const char* alias;        // content of the alias file; nullptr: no alias file
  // Expected, below the temporary folder (upper-cased where the start-up upper-cases);
  // nullptr for the data path: start-up fails with a message.
  const char* installation;  // the installation folder as the start-up computes it
  bool branches_filled;
  const char* message_part;  // part of the failure message, when the start-up fails
};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"VELDRA/StruUp", "VELDRA/daten", "VELDRA/struup", "VELDRA/StruUp2",
                               "VELDRA/StruUp/bin", "PRAXIS/daten", "LEER/StruUp"}) {
      std::filesystem::create_directories(temp / folder);
    }
  }
  TempDir temp;
};

TEST_F(StartupTest, FindsTheInstallationAndFillsThePaths) {
  const StartupCase cases[] = {
      {"started from the update folder", "VELDRA/StruUp", nullptr, "VELDRA", true, nullptr},
      {"update folder with a trailing separator", "VELDRA/StruUp/", nullptr, "VELDRA", true,
       nullptr},
      // The last seven characters are cut wherever "StruUp" stands.
      {"StruUp not at the end", "VELDRA/StruUp2", nullptr, "VELDRA/", true, nullptr},
      {"StruUp inside the path", "VELDRA/StruUp/bin", nullptr, "VELDRA/Str", true,
       "existiert nicht"},
      {"lower-case struup takes the alias", "VELDRA/struup", "[veldra]\nPATH=@/PRAXIS\n", "PRAXIS",
       false, nullptr},
      {"alias with a trailing separator", "PRAXIS", "[veldra]\r\nPATH=@/PRAXIS/\r\n", "PRAXIS",
       false, nullptr},
      {"alias after another section and a comment", "PRAXIS",
       "[andere]\nPATH=/nirgends\n[veldra]\n; Installationsordner\nPATH=@/PRAXIS\n", "PRAXIS",
       false, nullptr},
      {"no alias file", "PRAXIS", nullptr, nullptr, false, "kann nicht gelesen werden"},
      {"alias not defined", "PRAXIS", "[andere]\nPATH=@/PRAXIS\n", nullptr, false,
       "nicht definiert"},
      {"alias without a folder", "PRAXIS", "[veldra]\n\n", nullptr, false, "nennt keinen Ordner"},
      {"alias names a folder without daten", "PRAXIS", "[veldra]\nPATH=@/VELDRA/StruUp\n",
       "VELDRA/StruUp", false, "existiert nicht"},
      {"update folder without a data folder", "LEER/StruUp", nullptr, "LEER", true,
       "existiert nicht"},
  };
  for (const StartupCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string alias_file = temp / "alias.cfg";
    std::filesystem::remove(alias_file);
    if (c.alias != nullptr) {
      std::string content = c.alias;
      for (size_t at; (at = content.find('@')) != std::string::npos;) {
        content.replace(at, 1, temp.path());
      }
      testing_support::WriteFile(alias_file, content);
    }
    AliasFileScope alias_scope(alias_file);

    platform::RecordingDialogs dialogs;
    TUpdateform form(dialogs);
    RecordingFolderList updir;
    FakeMainWindow window(form);
    MainWindowController controller(form, updir, window);
    const bool filled = controller.FillPaths(temp / c.program_dir);

    const bool should_fail = c.message_part != nullptr;
    EXPECT_EQ(filled, !should_fail);
    EXPECT_EQ(controller.StartupFailed(), should_fail);
    if (should_fail) {
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].caption, "Fehler");
      EXPECT_NE(dialogs.shown[0].text.find(c.message_part), std::string::npos)
          << dialogs.shown[0].text;
    } else {
      EXPECT_TRUE(dialogs.shown.empty());
    }
    if (c.installation == nullptr) {
      EXPECT_EQ(form.edPath, "");
      EXPECT_TRUE(updir.requested.empty());
      continue;
    }
    const std::string installation = AsciiUpper(temp / c.installation);
    EXPECT_EQ(form.edPath, installation + "/DATEN");
    ASSERT_FALSE(updir.requested.empty());
    EXPECT_EQ(updir.requested.back(), installation + "/DATEN");
    if (should_fail) continue;
    // The folder list took the data folder and handed it back, which reset the backup path.
    EXPECT_EQ(updir.Directory(), installation + "/DATEN");
    EXPECT_EQ(form.edSichPath, installation + "/DATEN/sich");
    const bool filled_branches = c.branches_filled;
    EXPECT_EQ(form.edFilialPfad1, filled_branches ? installation + "/FILIALE1" : "");
    EXPECT_EQ(form.edFilialPfad2, filled_branches ? installation + "/FILIALE2" : "");
    EXPECT_EQ(form.edOldFil1, filled_branches ? installation + "/FILIALE1/ALT" : "");
    EXPECT_EQ(form.edOldFil2, filled_branches ? installation + "/FILIALE2/ALT" : "");
    EXPECT_GT(window.controls_changed, 0);
  }
}

TEST_F(StartupTest, ABackupPathTypedByHandIsKeptUntilThePathChanges) {
  platform::RecordingDialogs dialogs;
  TUpdateform form(dialogs);
  RecordingFolderList updir;
  FakeMainWindow window(form);
  MainWindowController controller(form, updir, window);
  ASSERT_TRUE(controller.FillPaths(temp / "VELDRA/StruUp"));
  form.edSichPath = "/mnt/sicherung";
  // Opening another folder in the list replaces edPath and with it the backup path.
  ASSERT_TRUE(updir.SetDirectory(temp / "PRAXIS/daten/"));
  controller.UpDirChange();
  EXPECT_EQ(form.edPath, temp / "PRAXIS/daten");
  EXPECT_EQ(form.edSichPath, temp / "PRAXIS/daten/sich");
}

}  // namespace
