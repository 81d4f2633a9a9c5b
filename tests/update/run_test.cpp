// The run of a progress window: where the release goes, the close button, one run only.
#include <gtest/gtest.h>

#include <filesystem>

#include "run/path_text.h"
#include "support/recording_dialogs.h"
#include "support/recording_progress_view.h"
#include "support/temp_dir.h"
#include "update/fortschritt.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

TEST(RunRootTest, DropsTheDataFolderFromThePath) {
  struct Case {
    const char* data_path;
    const char* root;
  } cases[] = {
      {"/srv/VELDRA/DATEN", "/srv/VELDRA"},
      {"/srv/veldra/daten", "/srv/veldra"},          // compared in upper case
      {"/srv/VELDRA", "/srv/VELDRA"},                // no data folder: the path itself
      {"/srv/VELDRA/DATEN/", "/srv/VELDRA/DATEN/"},  // a trailing separator keeps it all
      {"/DATEN", ""},                                // the top folder
      {"DATEN", "."},                                // relative: the current folder
      {"daten", "."},
      {"/srv/Ü/XDaten", "/srv/Ü/"},            // six characters whatever the sixth is
      {"/srv/VELDRA/ÜDATEN", "/srv/VELDRA/"},  // a two-byte letter is one character
      {"ATEN", "ATEN"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RootOfDataPath(c.data_path), c.root) << c.data_path;
  }
}

TEST(RunRootTest, ThePictureFolderLiesBesideTheDataFolderAndNeverAtTheTopByAccident) {
  struct Case {
    const char* data_path;
    const char* picture_folder;
  } cases[] = {
      {"/srv/VELDRA/daten", "/srv/VELDRA/bild"},
      {"/srv/VELDRA/MAND1", "/srv/VELDRA/MAND1/bild"},  // no data folder: inside the path
      {"daten", "./bild"},                              // relative: the current folder
      {"DATEN", "./bild"},
      {"VELDRA/daten", "VELDRA/bild"},
      {"../daten", "../bild"},
      {"mand1", "mand1/bild"},
      {"/daten", "/bild"},  // the installation really is the top folder
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureFolder(c.data_path), c.picture_folder) << c.data_path;
  }
}

TEST(PathTextTest, UpperCaseCoversTheLettersOfWindows1252) {
  EXPECT_EQ(UpperCase("/srv/müller/daten"), "/SRV/MÜLLER/DATEN");
  EXPECT_EQ(UpperCase("äöüéàçñøþšœžÿ"), "ÄÖÜÉÀÇÑØÞŠŒŽŸ");
  EXPECT_EQ(UpperCase("straße ÷ 1€"), "STRAßE ÷ 1€");                  // ß, ÷ and € stay
  EXPECT_EQ(UpperCase(std::string("a\xE4z")), std::string("A\xE4Z"));  // stray byte kept
  EXPECT_EQ(DropLastCharacters("/x/Ä/StruUp", 7), "/x/Ä");
  EXPECT_EQ(DropLastCharacters("/ÄÖ", 2), "/");
  EXPECT_EQ(DropLastCharacters("abc", 7), "");
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(temp / "VELDRA/StruUp/veldra.exe", "neues Programm");
    WriteFile(temp / "VELDRA/StruUp/vlup.exe", "neuer Updater");
    WriteFile(temp / "VELDRA/StruUp/lager.rtm", "neue Vorlage");
    fs::create_directories(temp / "VELDRA/tools");
    fs::create_directories(temp / "VELDRA/daten/reports/statistik");
  }

  // A progress window on `form` whose release folder is the test's StruUp.
  std::unique_ptr<TFortschritt> NewWindow(TUpdateform& form) {
    auto window = std::make_unique<TFortschritt>(form, view);
    window->cUpdatePath = temp / "VELDRA/StruUp/";
    return window;
  }

  TempDir temp;
  platform::RecordingProgressView view;
};

TEST_F(RunTest, DeploysTheReleaseBelowTheRoot) {
  struct Case {
    const char* name;
    const char* edPath;
    bool lPreise;
    const char* program_at;  // where veldra.exe arrives
  } cases[] = {
      {"data folder", "VELDRA/daten", false, "VELDRA/veldra.exe"},
      {"data folder in capitals", "VELDRA/DATEN", false, "VELDRA/veldra.exe"},
      {"price list run", "VELDRA/daten", true, "VELDRA/veldra.exe"},
      {"installation folder", "VELDRA", false, "VELDRA/veldra.exe"},
      {"trailing separator", "VELDRA/daten/", false, "VELDRA/daten/veldra.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(temp / "VELDRA/veldra.exe");
    fs::remove(temp / "VELDRA/daten/veldra.exe");
    fs::remove(temp / "VELDRA/daten/reports/statistik/lager.rtm");
    platform::RecordingDialogs dialogs;
    TUpdateform form(dialogs);
    form.SetEdPath(temp / c.edPath);
    form.lPreise = c.lPreise;
    auto window = NewWindow(form);
    window->FormActivate();

    EXPECT_EQ(ReadFile(temp / c.program_at), "neues Programm");
    if (std::string(c.program_at) == "VELDRA/veldra.exe") {
      EXPECT_EQ(ReadFile(temp / "VELDRA/tools/vlup.exe"), "neuer Updater");
      EXPECT_EQ(ReadFile(temp / "VELDRA/daten/reports/statistik/lager.rtm"), "neue Vorlage");
    }
    EXPECT_FALSE(window->Running());
  }
}

TEST_F(RunTest, AFinishedRunShowsTheCloseButton) {
  platform::RecordingDialogs dialogs;
  TUpdateform form(dialogs);
  form.SetEdPath(temp / "VELDRA/daten");
  auto window = NewWindow(form);
  window->FormActivate();
  EXPECT_TRUE(window->Finished());
  EXPECT_FALSE(window->Failed());
  EXPECT_FALSE(window->Running());
  EXPECT_TRUE(view.finished);
  for (const auto& shown : dialogs.shown) EXPECT_NE(shown.caption, "VLUp") << shown.text;
}

TEST_F(RunTest, AnUncaughtFailureEndsTheRunWithoutTheCloseButton) {
  // The backup folder cannot be created below a file: the walk over the folders cannot go
  // on, and nothing in the run catches that.
  WriteFile(temp / "VELDRA/eine_datei", "");
  platform::RecordingDialogs dialogs;
  TUpdateform form(dialogs);
  form.SetEdPath(temp / "VELDRA/daten");
  form.edSichPath = temp / "VELDRA/eine_datei/sich";
  auto window = NewWindow(form);
  window->FormActivate();

  EXPECT_TRUE(window->Failed());
  EXPECT_FALSE(window->Finished());
  EXPECT_FALSE(window->Running());
  EXPECT_FALSE(view.finished);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "VLUp");
  EXPECT_NE(dialogs.shown[0].text.find("eine_datei/sich"), std::string::npos)
      << dialogs.shown[0].text;
  // The deployment before the failure stays done.
  EXPECT_EQ(ReadFile(temp / "VELDRA/veldra.exe"), "neues Programm");

  window->FormActivate();  // coming back to the window starts nothing
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_FALSE(view.finished);
}

TEST_F(RunTest, ALaterActivationDoesNotRunAgain) {
  platform::RecordingDialogs dialogs;
  TUpdateform form(dialogs);
  form.SetEdPath(temp / "VELDRA/daten");
  auto window = NewWindow(form);
  window->FormActivate();
  ASSERT_TRUE(fs::exists(temp / "VELDRA/veldra.exe"));
  fs::remove(temp / "VELDRA/veldra.exe");
  view.finished = false;

  window->FormActivate();  // the user came back to the window
  EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
  EXPECT_FALSE(view.finished);
  EXPECT_TRUE(window->Finished());
}

TEST_F(RunTest, ACheckOnlyRunDeploysNothing) {
  platform::RecordingDialogs dialogs;
  TUpdateform form(dialogs);
  form.SetEdPath(temp / "VELDRA/daten");
  form.check_only = true;
  auto window = NewWindow(form);
  window->FormActivate();
  EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
  EXPECT_FALSE(fs::exists(temp / "VELDRA/tools/vlup.exe"));
  EXPECT_TRUE(window->Finished());
}

}  // namespace
