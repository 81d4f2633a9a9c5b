// "Update starten", "Glaspreise", the start question and the command-line start.
#include <cstdlib>
#include <gtest/gtest.h>

#include <filesystem>

#include "main_window_fakes.h"
#include "run/main_window_controller.h"
#include "run/start_question.h"
#include "support/temp_dir.h"

namespace {

using platform::kIdNo;
using platform::kIdYes;
using testing_support::FakeMainWindow;
using testing_support::RecordingFolderList;
using testing_support::TempDir;
using Kind = platform::RecordingDialogs::Shown::Kind;

// A main window with its controller, the engine set up as at program start.
struct MainWindow {
  MainWindow() : form(dialogs), window(form), controller(form, updir, window) {
    controller.SetEngineSetUp([] {});
    EXPECT_TRUE(controller.FormCreate());
  }
  platform::RecordingDialogs dialogs;
  TUpdateform form;
  RecordingFolderList updir;
  FakeMainWindow window;
  MainWindowController controller;
};

TEST(StartQuestionTest, IsTheFourteenLinesWithTheDataPath) {
  const std::string expected =
      "Das Update führt folgende Schritte aus:\r\n"
      "1. Update des Programms (falls im Update-Vz vorhanden)\r\n"
      "2. Wenn gewünscht (Autosicherung) oder (Autorücksicherung) vor dem Update\r\n"
      "3. Aktualisierung der Datenbankstrukturen für die neueste Version\r\n"
      "\r\n"
      "Zur Ausführung dieses Programmteils MUSS sichergestellt sein das:\r\n"
      "1. eine Datensicherung durchgeführt wurde\r\n"
      "2. im Netzwerk kein anderer Zugriff auf die Daten hat.\r\n"
      "\r\n"
      "Die vorgenommenen Änderungen werden in der Datei /srv/VELDRA/DATEN/struprot.txt "
      "protokolliert.\r\n"
      "Sollte es während dem Update ein Problem geben,\r\n"
      "führen Sie das Update AUF KEINEN FALL SOFORT NOCH EINMAL AUS\r\n"
      "\r\n"
      "Wollen Sie das Update jetzt starten?";
  EXPECT_EQ(StartQuestionText("/srv/VELDRA/DATEN"), expected);
  EXPECT_STREQ(kStartQuestionCaption, "Update von VELDRA für Windows");
}

TEST(StartTest, AnEmptyPathIsRefusedWithAMessage) {
  MainWindow main;
  main.form.edPath = "";
  main.form.cbOhneGPreise = true;
  for (int button = 0; button < 2; ++button) {
    SCOPED_TRACE(button == 0 ? "Update starten" : "Glaspreise");
    main.dialogs.shown.clear();
    button == 0 ? main.controller.btStartClick() : main.controller.btGPreiseClick();
    ASSERT_EQ(main.dialogs.shown.size(), 1u);
    EXPECT_EQ(main.dialogs.shown[0].kind, Kind::Meldung);
    EXPECT_EQ(main.dialogs.shown[0].caption, "Fehler");
    EXPECT_EQ(main.dialogs.shown[0].text, "Sie müssen Pfad von VELDRA füllen!");
  }
  // The window stays open with the focus on the path; nothing ran.
  EXPECT_EQ(main.window.focus_calls, 2);
  EXPECT_EQ(main.window.close_calls, 0);
  EXPECT_TRUE(main.window.runs.empty());
}

TEST(StartTest, TheAnswersDecideWhichRunsFollow) {
  struct Case {
    const char* name;
    bool cbOhneGPreise;
    std::vector<int> answers;
    size_t questions;
    std::vector<bool> runs_lPreise;  // one entry per run that started
  } cases[] = {
      {"Yes", false, {kIdYes}, 1, {false}},
      {"No", false, {kIdNo}, 1, {}},
      {"No, then Yes to the price lists", true, {kIdNo, kIdYes}, 2, {true}},
      {"No, then No", true, {kIdNo, kIdNo}, 2, {}},
      {"Yes, then Yes to the price lists", true, {kIdYes, kIdYes}, 2, {false, true}},
      {"any answer but 6 is a refusal", false, {1}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow main;
    main.form.edPath = "   ";  // blanks only count as a path
    main.form.cbOhneGPreise = c.cbOhneGPreise;
    for (int answer : c.answers) main.dialogs.ScriptAnswer(answer);
    main.controller.btStartClick();

    ASSERT_EQ(main.dialogs.shown.size(), c.questions);
    for (const auto& shown : main.dialogs.shown) {
      EXPECT_EQ(shown.kind, Kind::Abfrage);
      EXPECT_EQ(shown.caption, "Update von VELDRA für Windows");
      EXPECT_EQ(shown.text, StartQuestionText("   "));
    }
    ASSERT_EQ(main.window.runs.size(), c.runs_lPreise.size());
    for (size_t i = 0; i < c.runs_lPreise.size(); ++i) {
      EXPECT_EQ(main.window.runs[i].lPreise, c.runs_lPreise[i]);
      EXPECT_TRUE(main.window.runs[i].lOld);
    }
    // The main window is closed whatever the answer: the program ends after the event.
    EXPECT_GE(main.window.close_calls, 1);
    EXPECT_EQ(main.controller.RunsFinished(), static_cast<int>(c.runs_lPreise.size()));
  }
}

TEST(StartTest, AnswerYesFromTheCommandLineSkipsTheQuestion) {
  MainWindow main;
  main.form.edPath = "/srv/VELDRA/DATEN";
  main.controller.SetAnswerYes(true);
  main.controller.btStartClick();
  EXPECT_TRUE(main.dialogs.shown.empty());
  EXPECT_EQ(main.window.runs.size(), 1u);
}

TEST(StartTest, NoSecondStartWhileAStartIsGoingOn) {
  MainWindow main;
  main.form.edPath = "/srv/VELDRA/DATEN";
  main.form.cbOhneGPreise = true;
  main.dialogs.ScriptAnswer(kIdYes);
  main.dialogs.ScriptAnswer(kIdNo);
  int clicks_during_run = 0;
  main.window.during_run = [&] {
    // Both buttons pressed again while the start operation is still going on.
    ++clicks_during_run;
    main.controller.btStartClick();
    main.controller.btGPreiseClick();
    EXPECT_TRUE(main.controller.StartInProgress());
  };
  main.controller.btStartClick();
  EXPECT_EQ(clicks_during_run, 1);
  EXPECT_EQ(main.window.runs.size(), 1u);
  // The first question and the price list question of the one start, nothing more.
  EXPECT_EQ(main.dialogs.shown.size(), 2u);
  EXPECT_FALSE(main.controller.StartInProgress());
}

TEST(StartTest, AfterARunEndedByAFailureTheStartGoesOn) {
  MainWindow main;
  main.form.edPath = "/srv/VELDRA/DATEN";
  main.form.cbOhneGPreise = true;
  main.window.outcome = RunOutcome::EndedByFailure;
  main.dialogs.ScriptAnswer(kIdYes);
  main.dialogs.ScriptAnswer(kIdYes);
  main.controller.btStartClick();
  // The main window is closed and the price list question follows, as after a finished run.
  EXPECT_EQ(main.window.close_calls, 2);
  ASSERT_EQ(main.window.runs.size(), 2u);
  EXPECT_TRUE(main.window.runs[1].lPreise);
  EXPECT_EQ(main.controller.RunsFailed(), 2);
  EXPECT_EQ(main.controller.RunsFinished(), 0);
}

TEST(StartTest, TheEngineMustBeSetUpBeforeAnyStart) {
  platform::RecordingDialogs dialogs;
  TUpdateform form(dialogs);
  RecordingFolderList updir;
  FakeMainWindow window(form);
  MainWindowController controller(form, updir, window);
  controller.SetEngineSetUp([] { throw std::runtime_error("Sortierfolge abgelehnt"); });
  EXPECT_FALSE(controller.FormCreate());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "Fehler");
  EXPECT_NE(dialogs.shown[0].text.find("Sortierfolge abgelehnt"), std::string::npos);

  form.edPath = "/srv/VELDRA/DATEN";
  dialogs.ScriptAnswer(kIdYes);
  controller.btStartClick();
  EXPECT_TRUE(window.runs.empty());
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].kind, Kind::Meldung);
}

class CommandLineStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temp / "VELDRA/StruUp");
    std::filesystem::create_directories(temp / "VELDRA/daten");
    std::filesystem::create_directories(temp / "ANDERS/Daten");
  }
  TempDir temp;
};

TEST_F(CommandLineStartTest, TheParameterIsTheDataPathAndStartsAtOnce) {
  struct Case {
    const char* name;
    int answer;
    size_t runs;
  } cases[] = {{"Yes starts the run", kIdYes, 1}, {"No ends the program", kIdNo, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow main;
    main.dialogs.ScriptAnswer(c.answer);
    StartOptions options;
    options.data_path = temp / "ANDERS/Daten";
    main.controller.FormShow(temp / "VELDRA/StruUp", options);

    EXPECT_EQ(main.form.edPath, temp / "ANDERS/Daten");  // as written
    EXPECT_EQ(main.updir.Directory(), temp / "ANDERS/Daten");
    ASSERT_EQ(main.dialogs.shown.size(), 1u);
    EXPECT_EQ(main.dialogs.shown[0].text, StartQuestionText(temp / "ANDERS/Daten"));
    ASSERT_EQ(main.window.runs.size(), c.runs);
    if (c.runs == 1) {
      EXPECT_EQ(main.window.runs[0].edPath, temp / "ANDERS/Daten");
    }
    EXPECT_EQ(main.window.close_calls, 1);
  }
}

TEST_F(CommandLineStartTest, OptionsAreSetBeforeTheStart) {
  MainWindow main;
  main.dialogs.ScriptAnswer(kIdYes);
  StartOptions options;
  options.data_path = temp / "VELDRA/daten";
  options.reorganisation = true;
  options.without_backup = true;
  options.backup = temp / "sicherung";
  options.check_only = true;
  main.controller.FormShow(temp / "VELDRA/StruUp", options);
  ASSERT_EQ(main.window.runs.size(), 1u);
  EXPECT_TRUE(main.form.cbAll);
  EXPECT_FALSE(main.form.cbSich);
  EXPECT_FALSE(main.form.cbOhneGPreise);
  EXPECT_TRUE(main.form.lPruefen);
  EXPECT_EQ(main.form.edSichPath, temp / "sicherung");
}

TEST_F(CommandLineStartTest, ANamedFolderStartsEvenWhenTheInstallationCannotBeFound) {
  // Started outside StruUp on a machine without the alias: the failure is reported, but the
  // folder named on the command line does not depend on it.
  const std::string missing_alias = temp / "kein-alias.cfg";
  setenv("VLUP_ALIAS_FILE", missing_alias.c_str(), 1);
  MainWindow main;
  main.dialogs.ScriptAnswer(kIdYes);
  StartOptions options;
  options.data_path = temp / "ANDERS/Daten";
  main.controller.FormShow(temp / "ANDERS", options);
  unsetenv("VLUP_ALIAS_FILE");
  ASSERT_EQ(main.dialogs.shown.size(), 2u);
  EXPECT_EQ(main.dialogs.shown[0].kind, Kind::Meldung);
  EXPECT_EQ(main.dialogs.shown[1].text, StartQuestionText(temp / "ANDERS/Daten"));
  ASSERT_EQ(main.window.runs.size(), 1u);
  EXPECT_EQ(main.window.runs[0].edPath, temp / "ANDERS/Daten");
}

TEST_F(CommandLineStartTest, AMissingFolderIsReportedAndNothingStarts) {
  MainWindow main;
  main.dialogs.ScriptAnswer(kIdYes);
  StartOptions options;
  options.data_path = temp / "GIBTESNICHT/daten";
  main.controller.FormShow(temp / "VELDRA/StruUp", options);
  ASSERT_EQ(main.dialogs.shown.size(), 1u);
  EXPECT_EQ(main.dialogs.shown[0].kind, Kind::Meldung);
  EXPECT_EQ(main.dialogs.shown[0].text,
            "Der Ordner " + (temp / "GIBTESNICHT/daten") + " existiert nicht.");
  EXPECT_TRUE(main.window.runs.empty());
  EXPECT_TRUE(main.controller.StartupFailed());
}

}  // namespace
