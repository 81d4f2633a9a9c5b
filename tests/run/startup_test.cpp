// Where the start-up finds the installation, and what it fills in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "main_window_fakes.h"
#include "run/main_window_controller.h"
#include "support/temp_dir.h"

namespace {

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
  // Expected, below the temporary folder; nullptr: start-up fails before any path is filled.
  const char* installation;  // the installation folder as the start-up computes it
  const char* data;          // the data folder as spelled on disk (or as given when missing)
  bool branches_filled;
  const char* message_part;  // part of the failure message, when the start-up fails
};

// The folders on disk: "VELDRA" with "daten" and a first branch spelled "Filiale1"; "PRAXIS"
// with its data folder spelled "Daten".
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder :
         {"VELDRA/StruUp", "VELDRA/daten", "VELDRA/struup", "VELDRA/StruUp2", "VELDRA/StruUp/bin",
          "VELDRA/Filiale1/Alt", "PRAXIS/Daten", "LEER/StruUp"}) {
      std::filesystem::create_directories(temp / folder);
    }
  }
  TempDir temp;
};

// Every path is filled in as it is spelled on disk (never upper-cased into a spelling that
// does not exist); a folder that is missing keeps the letters of the installation.
TEST_F(StartupTest, FindsTheInstallationAndFillsThePathsAsSpelledOnDisk) {
  const StartupCase cases[] = {
      {"started from the update folder", "VELDRA/StruUp", nullptr, "VELDRA", "VELDRA/daten", true,
       nullptr},
      {"update folder with a trailing separator", "VELDRA/StruUp/", nullptr, "VELDRA",
       "VELDRA/daten", true, nullptr},
      // The last seven characters are cut wherever "StruUp" stands.
      {"StruUp not at the end", "VELDRA/StruUp2", nullptr, "VELDRA/", "VELDRA//daten", true,
       nullptr},
      {"StruUp inside the path", "VELDRA/StruUp/bin", nullptr, "VELDRA/Str", "VELDRA/Str/daten",
       true, "existiert nicht"},
      {"lower-case struup takes the alias", "VELDRA/struup", "[veldra]\nPATH=@/PRAXIS\n", "PRAXIS",
       "PRAXIS/Daten", false, nullptr},
      {"alias in other letters than on disk", "PRAXIS", "[veldra]\nPATH=@/praxis\n", "PRAXIS",
       "PRAXIS/Daten", false, nullptr},
      {"alias with a trailing separator", "PRAXIS", "[veldra]\r\nPATH=@/PRAXIS/\r\n", "PRAXIS",
       "PRAXIS/Daten", false, nullptr},
      {"alias after another section and a comment", "PRAXIS",
       "[andere]\nPATH=/nirgends\n[veldra]\n; Installationsordner\nPATH=@/PRAXIS\n", "PRAXIS",
       "PRAXIS/Daten", false, nullptr},
      {"no alias file", "PRAXIS", nullptr, nullptr, nullptr, false, "kann nicht gelesen werden"},
      {"alias not defined", "PRAXIS", "[andere]\nPATH=@/PRAXIS\n", nullptr, nullptr, false,
       "nicht definiert"},
      {"alias without a folder", "PRAXIS", "[veldra]\n\n", nullptr, nullptr, false,
       "nennt keinen Ordner"},
      {"alias names a folder without daten", "PRAXIS", "[veldra]\nPATH=@/VELDRA/StruUp\n",
       "VELDRA/StruUp", "VELDRA/StruUp/daten", false, "existiert nicht"},
      {"update folder without a data folder", "LEER/StruUp", nullptr, "LEER", "LEER/daten", true,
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
    const std::string data = temp / c.data;
    EXPECT_EQ(form.edPath, data);
    ASSERT_FALSE(updir.requested.empty());
    EXPECT_EQ(updir.requested.back(), data);
    if (should_fail) continue;
    EXPECT_TRUE(std::filesystem::is_directory(form.edPath)) << form.edPath;
    // The folder list took the data folder and handed it back, which reset the backup path.
    EXPECT_EQ(updir.Directory(), data);
    EXPECT_EQ(form.edSichPath, data + "/sich");
    const std::string installation = temp / c.installation;
    const bool filled_branches = c.branches_filled;
    EXPECT_EQ(form.edFilialPfad1, filled_branches ? installation + "/Filiale1" : "");
    EXPECT_EQ(form.edFilialPfad2, filled_branches ? installation + "/filiale2" : "");
    EXPECT_EQ(form.edOldFil1, filled_branches ? installation + "/Filiale1/Alt" : "");
    EXPECT_EQ(form.edOldFil2, filled_branches ? installation + "/filiale2/alt" : "");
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
  EXPECT_EQ(form.edPath, temp / "PRAXIS/Daten");
  EXPECT_EQ(form.edSichPath, temp / "PRAXIS/Daten/sich");
}

}  // namespace
