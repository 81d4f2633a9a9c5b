// "Update starten", "Glaspreise", the start question and the command-line start.
#include <gtest/gtest.h>
#include <cstdlib>

#include <filesystem>

#include "main_window_fakes.h"
#include "run/exit_status.h"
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

// A main window with its controller, the engine set up as at program start, and a data
// folder `data` that exists.
struct MainWindow {
  MainWindow() : form(dialogs), window(form), controller(form, updir, window) {
    controller.SetEngineSetUp([] {});
    EXPECT_TRUE(controller.FormCreate());
    std::filesystem::create_directories(data);
  }
  TempDir temp;
  const std::string data = temp / "VELDRA/daten";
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

// Before the start question: a path of blanks is no path, and a folder that does not exist
// is refused (a typing error would otherwise become a new installation).
TEST(StartTest, AnEmptyOrMissingPathIsRefusedWithAMessage) {
  MainWindow main;
  const std::string typo = main.temp / "VELDRA/datn";
  const struct Case {
    std::string path;
    std::string text;
  } cases[] = {
      {"", "Sie müssen Pfad von VELDRA füllen!"},
      {"   ", "Sie müssen Pfad von VELDRA füllen!"},
      {" \t\r\n", "Sie müssen Pfad von VELDRA füllen!"},
      {typo, "Der Ordner " + typo + " existiert nicht."},
      {" " + typo + " ", "Der Ordner " + typo + " existiert nicht."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.path + "\"");
    main.form.SetEdPath(c.path);
    main.form.cbOhneGPreise = true;
    main.window.focus_calls = 0;
    for (int button = 0; button < 2; ++button) {
      SCOPED_TRACE(button == 0 ? "Update starten" : "Glaspreise");
      main.dialogs.shown.clear();
      button == 0 ? main.controller.btStartClick() : main.controller.btGPreiseClick();
      ASSERT_EQ(main.dialogs.shown.size(), 1u);
      EXPECT_EQ(main.dialogs.shown[0].kind, Kind::Meldung);
      EXPECT_EQ(main.dialogs.shown[0].caption, "Fehler");
      EXPECT_EQ(main.dialogs.shown[0].text, c.text);
    }
    // The window stays open with the focus on the path; nothing ran, nothing was created.
    EXPECT_EQ(main.window.focus_calls, 2);
    EXPECT_EQ(main.window.close_calls, 0);
    EXPECT_TRUE(main.window.runs.empty());
    EXPECT_FALSE(std::filesystem::exists(typo));
  }
}

// The start question, the run and the protocol get the folders as spelled on disk; a
// relative path is taken in the current folder; a backup folder that does not exist yet keeps
// the letters typed.
TEST(StartTest, ThePathsAreTakenAsSpelledOnDisk) {
  MainWindow main;
  const std::string in_other_letters = main.temp / "veldra/DATEN";
  struct Case {
    const char* name;
    std::string current_folder;  // empty: unchanged
    std::string typed;
    std::string backup;  // empty: the one that follows the path
    std::string expected_backup;
  } cases[] = {
      {"other letters", "", " " + in_other_letters + " ", "", main.data + "/sich"},
      {"backup typed by hand", "", in_other_letters, main.temp / "veldra/Neue/SICH",
       main.temp / "VELDRA/Neue/SICH"},
      {"relative", main.temp.path(), "veldra/daten/", "", main.data + "/sich"},
      {"relative with ./", main.temp / "VELDRA", "./daten", "", main.data + "/sich"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path before = std::filesystem::current_path();
    if (!c.current_folder.empty()) std::filesystem::current_path(c.current_folder);
    main.dialogs.shown.clear();
    main.window.runs.clear();
    main.form.SetEdPath(c.typed);
    if (!c.backup.empty()) main.form.edSichPath = c.backup;
    main.dialogs.ScriptAnswer(kIdYes);
    main.controller.btStartClick();
    std::filesystem::current_path(before);

    ASSERT_EQ(main.dialogs.shown.size(), 1u);
    EXPECT_EQ(main.dialogs.shown[0].text, StartQuestionText(main.data));
    ASSERT_EQ(main.window.runs.size(), 1u);
    EXPECT_EQ(main.window.runs[0].edPath, main.data);
    EXPECT_EQ(main.form.edPath, main.data);
    EXPECT_EQ(main.form.edSichPath, c.expected_backup);
    EXPECT_TRUE(std::filesystem::is_directory(main.form.edPath));
  }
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
    main.form.edPath = main.data;
    main.form.cbOhneGPreise = c.cbOhneGPreise;
    for (int answer : c.answers) main.dialogs.ScriptAnswer(answer);
    main.controller.btStartClick();

    ASSERT_EQ(main.dialogs.shown.size(), c.questions);
    for (const auto& shown : main.dialogs.shown) {
      EXPECT_EQ(shown.kind, Kind::Abfrage);
      EXPECT_EQ(shown.caption, "Update von VELDRA für Windows");
      EXPECT_EQ(shown.text, StartQuestionText(main.data));
    }
    ASSERT_EQ(main.window.runs.size(), c.runs_lPreise.size());
    for (size_t i = 0; i < c.runs_lPreise.size(); ++i) {
      EXPECT_EQ(main.window.runs[i].lPreise, c.runs_lPreise[i]);
      EXPECT_TRUE(main.window.runs[i].lOld);
      EXPECT_EQ(main.window.runs[i].close_calls_before, 0) << "run " << i;
    }
    // The main window is closed once, after the last question and run, whatever the answers:
    // the program ends after the event.
    EXPECT_EQ(main.window.close_calls, 1);
    EXPECT_EQ(main.controller.RunsFinished(), static_cast<int>(c.runs_lPreise.size()));
  }
}

TEST(StartTest, AnswerYesFromTheCommandLineSkipsTheQuestion) {
  MainWindow main;
  main.form.edPath = main.data;
  main.controller.SetAnswerYes(true);
  main.controller.btStartClick();
  EXPECT_TRUE(main.dialogs.shown.empty());
  EXPECT_EQ(main.window.runs.size(), 1u);
}

TEST(StartTest, NoSecondStartWhileAStartIsGoingOn) {
  MainWindow main;
  main.form.edPath = main.data;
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
  main.form.edPath = main.data;
  main.form.cbOhneGPreise = true;
  main.window.outcome = RunOutcome::EndedByFailure;
  main.dialogs.ScriptAnswer(kIdYes);
  main.dialogs.ScriptAnswer(kIdYes);
  main.controller.btStartClick();
  // The price list question follows, as after a finished run; then the main window closes.
  EXPECT_EQ(main.window.close_calls, 1);
  EXPECT_EQ(main.window.runs[1].close_calls_before, 0);
  ASSERT_EQ(main.window.runs.size(), 2u);
  EXPECT_TRUE(main.window.runs[1].lPreise);
  EXPECT_EQ(main.controller.RunsFailed(), 2);
  EXPECT_EQ(main.controller.RunsFinished(), 0);
}

// The exit status after each kind of end: any run that left tables behind makes it 1.
TEST(StartTest, TheExitStatusFollowsHowTheRunsEnded) {
  const struct {
    RunOutcome outcome;
    int status;
  } cases[] = {
      {RunOutcome::Finished, kExitFinished},
      {RunOutcome::FinishedWithProblems, kExitRunFailed},
      {RunOutcome::EndedByFailure, kExitRunFailed},
  };
  for (const auto& c : cases) {
    MainWindow main;
    main.form.edPath = main.data;
    main.window.outcome = c.outcome;
    main.dialogs.ScriptAnswer(kIdYes);
    main.controller.btStartClick();
    ASSERT_EQ(main.window.runs.size(), 1u);
    EXPECT_EQ(ExitStatus(main.controller), c.status) << static_cast<int>(c.outcome);
  }
  MainWindow no_run;
  no_run.form.edPath = no_run.data;
  no_run.controller.btStartClick();  // the question is answered with No
  EXPECT_EQ(ExitStatus(no_run.controller), kExitNothingRan);
}

// "Rücksicherung starten": no start question (the run asks its own, once it knows what the
// backup holds), the same refusal of a missing data folder, and a run whose question was
// answered No counts as no run.
TEST(StartTest, TheRestoreStartsWithoutTheStartQuestion) {
  const struct {
    RunOutcome outcome;
    int status;
  } cases[] = {
      {RunOutcome::Finished, kExitFinished},
      {RunOutcome::FinishedWithProblems, kExitRunFailed},
      {RunOutcome::NotStarted, kExitNothingRan},
  };
  for (const auto& c : cases) {
    MainWindow main;
    main.form.edPath = main.data;
    main.window.outcome = c.outcome;
    main.controller.btRuecksicherungClick();
    EXPECT_TRUE(main.dialogs.shown.empty());
    ASSERT_EQ(main.window.runs.size(), 1u);
    EXPECT_TRUE(main.window.runs[0].restore);
    EXPECT_FALSE(main.window.runs[0].lPreise);
    EXPECT_FALSE(main.form.restore);  // an update started later is an update
    EXPECT_EQ(main.window.close_calls, 1);
    EXPECT_EQ(ExitStatus(main.controller), c.status) << static_cast<int>(c.outcome);
  }
  MainWindow missing;
  missing.form.edPath = missing.temp / "gibtsnicht";
  missing.controller.btRuecksicherungClick();
  EXPECT_TRUE(missing.window.runs.empty());
  ASSERT_EQ(missing.dialogs.shown.size(), 1u);
  EXPECT_EQ(missing.dialogs.shown[0].text,
            "Der Ordner " + missing.temp / "gibtsnicht" + " existiert nicht.");
}

// The end of an update with problems offers the restore: chosen there, it follows in the same
// start, with the main window still open; the price list question is not asked after it.
TEST(StartTest, TheRestoreChosenAtTheEndOfAnUpdateFollowsIt) {
  MainWindow main;
  main.form.edPath = main.data;
  main.form.cbOhneGPreise = true;
  main.window.outcome = RunOutcome::FinishedWithProblems;
  main.window.restore_at_end = true;
  main.dialogs.ScriptAnswer(kIdYes);
  main.controller.btStartClick();

  ASSERT_EQ(main.window.runs.size(), 2u);
  EXPECT_FALSE(main.window.runs[0].restore);
  EXPECT_TRUE(main.window.runs[1].restore);
  EXPECT_FALSE(main.window.runs[1].lPreise);
  EXPECT_EQ(main.window.runs[1].close_calls_before, 0);
  ASSERT_EQ(main.dialogs.shown.size(), 1u);  // the start question only
  EXPECT_EQ(main.window.close_calls, 1);
  EXPECT_FALSE(main.form.restore);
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

  form.edPath = "/";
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

TEST_F(CommandLineStartTest, TheParameterIsTheDataFolderAndStartsAtOnce) {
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
    options.data_path = temp / "anders/daten";  // other letters than on disk
    main.controller.FormShow(temp / "VELDRA/StruUp", options);

    EXPECT_EQ(main.form.edPath, temp / "ANDERS/Daten");  // as spelled on disk
    EXPECT_EQ(main.form.start_note, "");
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
  EXPECT_TRUE(main.form.check_only);
  EXPECT_EQ(main.form.edSichPath, temp / "sicherung");
}

// Started outside StruUp, with no alias or with an alias that names a missing folder: the
// folder named on the command line does not depend on the installation; what could not be
// found is no message, only a note for the protocol.
TEST_F(CommandLineStartTest, ANamedFolderStartsEvenWhenTheInstallationCannotBeFound) {
  struct Case {
    const char* name;
    std::string alias;  // empty: no alias file
    const char* note_part;
  } cases[] = {
      {"no alias file", "", "Der Installationsordner von VELDRA kann nicht ermittelt werden"},
      {"alias names a missing folder", "[veldra]\nPATH=" + (temp / "WEG") + "\n",
       "existiert nicht."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string alias_file = temp / "alias.cfg";
    std::filesystem::remove(alias_file);
    if (!c.alias.empty()) testing_support::WriteFile(alias_file, c.alias);
    setenv("VLUP_ALIAS_FILE", alias_file.c_str(), 1);
    MainWindow main;
    main.dialogs.ScriptAnswer(kIdYes);
    StartOptions options;
    options.data_path = temp / "anders/DATEN";
    main.controller.FormShow(temp / "ANDERS", options);
    unsetenv("VLUP_ALIAS_FILE");
    ASSERT_EQ(main.dialogs.shown.size(), 1u);
    EXPECT_EQ(main.dialogs.shown[0].kind, Kind::Abfrage);
    EXPECT_EQ(main.dialogs.shown[0].text, StartQuestionText(temp / "ANDERS/Daten"));
    ASSERT_EQ(main.window.runs.size(), 1u);
    EXPECT_EQ(main.window.runs[0].edPath, temp / "ANDERS/Daten");
    EXPECT_FALSE(main.controller.StartupFailed());
    EXPECT_NE(main.form.start_note.find(c.note_part), std::string::npos) << main.form.start_note;
    EXPECT_EQ(main.form.start_note.find('\r'), std::string::npos);
  }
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
