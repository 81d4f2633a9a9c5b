// The two windows, offscreen, as a shop employee meets them: every control by its name with its
// caption and initial state, whole runs started from the window with their message boxes
// answered and their ends looked at and closed, the controls locked during a run, and the
// German buttons of the boxes. Pictures of every state go to screenshots/ in the build folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <map>

#include "app/gui/main_window.h"
#include "app/gui/progress_window.h"
#include "app/gui/qt_dialogs.h"
#include "demo/installation.h"
#include "run/display_text.h"
#include "run/start_question.h"
#include "support/recording_dialogs.h"
#include "support/recording_progress_view.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"
#include "update/fortschritt.h"
#include "xbase/environment.h"
#include "xbase/table.h"

namespace {

using testing_support::Contains;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// One application object for the whole test program, on the offscreen platform. It lives to
// the end of the process: destroying it among the other static objects would run Qt's
// clean-up after parts of Qt are gone.
QApplication& App() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto* created = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return created;
  }();
  return *app;
}

void SavePicture(QWidget& window, const char* name) {
  const QString folder = QStringLiteral(VLUP_BINARY_DIR "/screenshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(window.grab().save(folder + "/" + name)) << name;
}

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* found = window.findChild<T*>(name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

std::string Text(QWidget& window, const char* name) {
  if (auto* label = window.findChild<QLabel*>(name)) return label->text().toStdString();
  if (auto* button = window.findChild<QAbstractButton*>(name)) {
    return button->text().toStdString();
  }
  ADD_FAILURE() << name;
  return {};
}

std::string StatusLine(ProgressWindow& window) {
  QStatusBar* status = Find<QStatusBar>(window, "Status");
  return status != nullptr ? status->currentMessage().toStdString() : std::string();
}

// Whether the end of the run is shown in red (a run with problems or ended by a failure).
bool RedEnd(ProgressWindow& window) {
  return Find<QPushButton>(window, "btSchliessen")->styleSheet().contains("color: #b00000");
}

int FieldCount(const std::string& folder, const std::string& table) {
  xbase::Environment env;
  xbase::Table t(env);
  t.SetDatabaseName(folder);
  t.SetTableName(table);
  t.Open();
  return t.FieldCount();
}

// The person in front of the windows. Acting from a timer, it sees what a person would see
// while the program waits: a message box (recorded, answered with the next scripted button,
// else "OK" or "Nein"), a run going on (during_run, once per run), a run's end (at_end, then
// a click on the close button).
class Operator {
 public:
  struct Box {
    std::string title, text;
    QStringList buttons;
    std::string default_button;
  };

  explicit Operator(MainWindow& main) : main_(main) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(5);
  }

  void Answer(const char* button) { script_.emplace_back(button); }

  std::function<void(ProgressWindow&)> during_run;
  std::function<void(QMessageBox&)> at_box;
  std::function<void(ProgressWindow&)> at_end;
  // How the user closes the end: the button, or Enter.
  bool close_with_enter = false;

  std::vector<Box> boxes;
  std::vector<std::string> ends;  // the close button's text at each end
  std::vector<bool> ends_red;

 private:
  void Look() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      AnswerBox(*box);
      return;
    }
    ProgressWindow* window = main_.Fortschritt();
    if (window == nullptr) return;
    if (window->fortschritt().Running() && window != running_seen_) {
      running_seen_ = window;
      if (during_run) during_run(*window);
    }
    if (window->EndShown() && window != end_seen_) {
      end_seen_ = window;
      ends.push_back(Text(*window, "btSchliessen"));
      ends_red.push_back(RedEnd(*window));
      if (at_end) at_end(*window);
      if (!window->isVisible()) return;  // at_end closed it (the restore button)
      if (close_with_enter) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &enter);
      } else {
        Find<QPushButton>(*window, "btSchliessen")->click();
      }
    }
  }

  void AnswerBox(QMessageBox& box) {
    if (&box == last_box_) return;  // answered; its loop has not ended yet
    last_box_ = &box;
    Box seen{box.windowTitle().toStdString(), box.text().toStdString(), {}, {}};
    for (QAbstractButton* button : box.buttons()) seen.buttons << button->text();
    seen.buttons.sort();
    if (box.defaultButton() != nullptr) {
      seen.default_button = box.defaultButton()->text().toStdString();
    }
    boxes.push_back(seen);
    if (at_box) at_box(box);
    QString wanted = seen.buttons.contains("OK") ? QStringLiteral("OK") : QStringLiteral("Nein");
    if (!seen.buttons.contains("OK") && !script_.empty()) {
      wanted = QString::fromUtf8(script_.front().c_str());
      script_.erase(script_.begin());
    }
    for (QAbstractButton* button : box.buttons()) {
      if (button->text() == wanted) {
        button->click();
        return;
      }
    }
    ADD_FAILURE() << "no button " << wanted.toStdString() << " in " << seen.text;
    box.reject();
  }

  MainWindow& main_;
  QTimer timer_;
  std::vector<std::string> script_;
  QPointer<ProgressWindow> running_seen_;
  QPointer<ProgressWindow> end_seen_;
  QMessageBox* last_box_ = nullptr;
};

// A small installation: the update folder with release files, a data folder, two branches.
void WriteSmallInstallation(const std::string& veldra) {
  WriteFile(veldra + "/StruUp/veldra.exe", "neues Programm");
  WriteFile(veldra + "/StruUp/vlup.exe", "neuer Updater");
  for (const char* folder : {"tools", "daten", "filiale1", "filiale2"}) {
    fs::create_directories(veldra + "/" + folder);
  }
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    WriteSmallInstallation(Installation());
  }
  // The demo installation: tables in older structures, a client folder, two branches, price
  // lists of three suppliers.
  void WriteDemoInstallation() { demo::WriteInstallation(Installation()); }
  std::string Installation() const { return temp / "VELDRA"; }
  std::string Daten() const { return temp / "VELDRA/daten"; }

  // The main window as the program opens it, its paths filled in.
  std::unique_ptr<MainWindow> OpenMainWindow(platform::Dialogs& with) {
    return OpenMainWindow(with, Installation());
  }
  std::unique_ptr<MainWindow> OpenMainWindow(platform::Dialogs& with, const std::string& veldra) {
    auto main = std::make_unique<MainWindow>(with, veldra + "/StruUp", StartOptions{});
    EXPECT_TRUE(main->FormCreate());
    main->show();
    QCoreApplication::processEvents();  // the first showing fills the paths
    return main;
  }

  TempDir temp;
  platform::RecordingDialogs dialogs;
  QtDialogs qt_dialogs;
};

TEST_F(GuiTest, TheMainWindowShowsEveryControlWithItsCaptionAndState) {
  auto main_window = OpenMainWindow(dialogs);
  MainWindow& main = *main_window;

  EXPECT_EQ(main.windowTitle(), QStringLiteral("Update-Routine     VELDRA für Windows"));
  Find<QComboBox>(main, "UpDrive");
  Find<QTreeView>(main, "UpDir");
  struct Box {
    const char* name;
    const char* caption;
    bool checked;
    bool visible;
  } boxes[] = {
      {"cbAll",
       "REORGANISATION    (Alle Dateien werden aufbereitet (z.B.: nach Stromausfall, vor einer "
       "Inventur, usw.)).",
       false, true},
      {"cbSich", "Automatische Sicherung aller Dateien vor dem Update der Dateien", true, true},
      {"cbOhneGPreise", "Reorganisation mit Glaspreislisten", false, true},
      {"cbReorg", "Dateien reorganisieren (Alle Sortierbegriffe aller Dateien neu erstellen)",
       false, false},
  };
  for (const Box& b : boxes) {
    QCheckBox* box = Find<QCheckBox>(main, b.name);
    if (box == nullptr) continue;
    EXPECT_EQ(box->text(), QString::fromUtf8(b.caption)) << b.name;
    EXPECT_EQ(box->isChecked(), b.checked) << b.name;
    EXPECT_EQ(box->isVisible(), b.visible) << b.name;
  }
  QPushButton* start = Find<QPushButton>(main, "btStart");
  QPushButton* prices = Find<QPushButton>(main, "btGPreise");
  ASSERT_TRUE(start && prices);
  EXPECT_EQ(start->text(), QStringLiteral("Update starten"));
  EXPECT_TRUE(start->isVisible());
  EXPECT_TRUE(start->isDefault());
  EXPECT_EQ(prices->text(), QStringLiteral("Glaspreise"));
  EXPECT_FALSE(prices->isVisible());
  EXPECT_TRUE(prices->font().bold());
  EXPECT_EQ(prices->palette().color(QPalette::ButtonText), QColor(Qt::red));

  QStringList labels;
  for (const QLabel* label : main.findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("Pfad von VELDRA:")));
  EXPECT_TRUE(labels.contains(QStringLiteral("Pfad der Sicherung")));

  // Started from the update folder: the data path as spelled on disk, its "sich" folder.
  QLineEdit* path = Find<QLineEdit>(main, "edPath");
  QLineEdit* backup = Find<QLineEdit>(main, "edSichPath");
  ASSERT_TRUE(path && backup);
  EXPECT_EQ(path->text().toStdString(), Daten());
  EXPECT_EQ(backup->text().toStdString(), Daten() + "/sich");
  EXPECT_EQ(main.form().edFilialPfad1, Installation() + "/filiale1");
  EXPECT_EQ(main.form().edOldFil2, Installation() + "/filiale2/alt");
  EXPECT_TRUE(dialogs.shown.empty());
  SavePicture(main, "hauptfenster.png");

  // The controls are the state of the run.
  Find<QCheckBox>(main, "cbAll")->click();
  EXPECT_TRUE(main.form().cbAll);
  path->setText(QStringLiteral("/srv/ANDERS"));
  emit path->textEdited(path->text());
  EXPECT_EQ(main.form().edPath, "/srv/ANDERS");
  EXPECT_EQ(backup->text(), QStringLiteral("/srv/ANDERS/sich"));
}

// Tab goes through the controls in the order in which they stand; the tree shows the data
// folder selected and in view, also once the folders above it were read in the background.
TEST_F(GuiTest, TheTreeShowsTheDataFolderAndTabFollowsTheControlsOrder) {
  // Many folders beside the data folder push it down, out of view unless scrolled to.
  for (int i = 0; i < 60; ++i) fs::create_directories(temp / ("VELDRA/a" + std::to_string(i)));
  auto main_window = OpenMainWindow(dialogs);
  MainWindow& main = *main_window;
  auto* tree = Find<QTreeView>(main, "UpDir");
  ASSERT_NE(tree, nullptr);
  // The folders are read in the background; on a busy machine that takes a while longer, so
  // the wait goes on (up to a limit) until the data folder is selected and in view.
  const auto in_view = [tree] {
    return tree->currentIndex().isValid() &&
           tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()));
  };
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 1500 || (!in_view() && waited.elapsed() < 20000)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_TRUE(tree->currentIndex().isValid());
  EXPECT_EQ(tree->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("daten"));
  const QRect shown = tree->visualRect(tree->currentIndex());
  EXPECT_TRUE(tree->viewport()->rect().contains(shown)) << shown.y();

  const char* order[] = {"UpDrive", "UpDir",         "edPath",     "cbAll",
                         "cbSich",  "cbOhneGPreise", "edSichPath", "btStart"};
  QWidget* at = Find<QWidget>(main, order[0]);
  for (size_t i = 1; i < std::size(order); ++i) {
    // Hidden controls are passed over, as Tab does.
    do at = at->nextInFocusChain();
    while (at->focusPolicy() == Qt::NoFocus || !at->isVisibleTo(&main) ||
           at->objectName().isEmpty());
    EXPECT_EQ(at->objectName().toStdString(), order[i]);
  }
}

// With "Reorganisation mit Glaspreislisten": the update question, the update run and its end
// (looked at, then closed), the price list question, the price list run and its end; the
// program ends only then.
TEST_F(GuiTest, UpdateThenPriceListRunFromTheWindow) {
  WriteDemoInstallation();
  const std::string prices = Daten() + "/preise";
  const std::string price_list_before = ReadFile(prices + "/BNtyp.dbf");
  auto main_window = OpenMainWindow(qt_dialogs);
  MainWindow& main = *main_window;
  SavePicture(main, "hauptfenster_start.png");
  Find<QCheckBox>(main, "cbOhneGPreise")->click();

  Operator person(main);
  person.Answer("Ja");
  person.Answer("Ja");
  int question = 0;
  person.at_box = [&](QMessageBox& box) {
    if (box.windowTitle().toStdString() != kStartQuestionCaption) return;
    if (++question == 1) SavePicture(box, "frage.png");
    // The question comes with the main window still open, never over a running or an
    // unseen run.
    EXPECT_FALSE(main.MainWindowClosed());
    if (question == 2) {
      EXPECT_EQ(person.ends.size(), 1u) << "the price list question before the update's end";
    }
  };
  bool tag_build_seen = false;
  person.during_run = [&](ProgressWindow& window) {
    if (window.fortschritt().Updateform.lPreise) {
      SavePicture(window, "fortschritt_preise.png");
      return;
    }
    // A picture of the tag build of the article table, its bar on the way.
    window.fortschritt().on_process_messages = [&window, &tag_build_seen] {
      if (tag_build_seen) return;
      const std::string step = Text(window, "Schritt");
      const int bar = Find<QProgressBar>(window, "DatPBar")->value();
      if (step.rfind("Sortierbegriffe: ", 0) == 0 &&
          Contains(Find<QLineEdit>(window, "edDatei")->text().toStdString(), "artikel") &&
          bar > 0 && bar < 1000) {
        tag_build_seen = true;
        EXPECT_TRUE(Contains(Text(window, "Ordner"), "Datenordner: " + window.fortschritt().cPath));
        SavePicture(window, "fortschritt_sortierbegriffe.png");
      }
    };
  };
  std::vector<std::string> folders_at_end;
  person.at_end = [&](ProgressWindow& window) {
    // The end waits for the user: the program has not gone on.
    EXPECT_FALSE(main.MainWindowClosed());
    folders_at_end.push_back(Text(window, "Ordner"));
    SavePicture(window,
                person.ends.size() == 1 ? "fortschritt.png" : "fortschritt_preise_ende.png");
  };

  Find<QPushButton>(main, "btStart")->click();

  // Two questions with the data path, two runs, two ends seen, in this order.
  std::vector<std::string> questions;
  for (const Operator::Box& box : person.boxes) {
    if (box.title == kStartQuestionCaption) questions.push_back(box.text);
  }
  ASSERT_EQ(questions.size(), 2u);
  for (const std::string& text : questions) {
    EXPECT_EQ(text, UnixLineBreaks(StartQuestionText(Daten())));
  }
  ASSERT_EQ(person.ends.size(), 2u);
  EXPECT_TRUE(tag_build_seen);
  EXPECT_EQ(main.controller().RunsFinished() + main.controller().RunsWithProblems(), 2);
  // The update ran over the client folder too, and the window named it.
  ASSERT_EQ(folders_at_end.size(), 2u);
  EXPECT_TRUE(Contains(folders_at_end[0], "Mandant M02: " + Installation() + "/mandant2"))
      << folders_at_end[0];
  // The price lists were rebuilt (their backup made first); the program ends now.
  EXPECT_NE(ReadFile(prices + "/BNtyp.dbf"), price_list_before);
  EXPECT_TRUE(fs::exists(prices + "/sich/BNtyp.dbf"));
  EXPECT_EQ(FieldCount(Daten(), "gltyp.dbf"), FieldCount(prices, "BNtyp.dbf"));
  EXPECT_TRUE(main.MainWindowClosed());
}

// No to the update, Yes to the price lists: only the price list run, started from the window.
TEST_F(GuiTest, NoThenPriceListRun) {
  WriteDemoInstallation();
  {
    // The central glass tables of the current release, as an earlier update left them (the
    // price lists take their structure from them).
    platform::RecordingDialogs quiet;
    platform::RecordingProgressView view;
    TUpdateform form(quiet);
    form.SetEdPath(Daten());
    form.cbSich = false;
    TFortschritt update(form, view);
    update.cUpdatePath = Installation() + "/StruUp/";
    update.FormActivate();
    ASSERT_TRUE(update.Finished());
  }
  const std::string artikel_before = ReadFile(Daten() + "/artikel.dbf");
  const std::string price_list_before = ReadFile(Daten() + "/preise/OStyp.dbf");
  auto main_window = OpenMainWindow(qt_dialogs);
  MainWindow& main = *main_window;
  Find<QCheckBox>(main, "cbOhneGPreise")->click();
  Operator person(main);
  person.Answer("Nein");
  person.Answer("Ja");
  std::vector<bool> runs_lPreise;
  person.during_run = [&](ProgressWindow& window) {
    runs_lPreise.push_back(window.fortschritt().Updateform.lPreise);
  };

  Find<QPushButton>(main, "btStart")->click();

  EXPECT_EQ(runs_lPreise, std::vector<bool>{true});
  ASSERT_EQ(person.ends.size(), 1u);
  EXPECT_FALSE(person.ends_red[0]) << person.ends[0];
  EXPECT_EQ(ReadFile(Daten() + "/artikel.dbf"), artikel_before);
  EXPECT_NE(ReadFile(Daten() + "/preise/OStyp.dbf"), price_list_before);
  EXPECT_TRUE(main.MainWindowClosed());
}

// The end of every kind of run stays in view, with its text, until the user closes it (with
// the button or Enter); a run with problems and a run that a failure ended end in red.
TEST_F(GuiTest, TheEndStaysVisibleUntilClosedAndShowsAFailure) {
  // What a case leaves held during the run (a table another program has open).
  using Held = std::shared_ptr<testing_support::TableHolder>;
  struct Case {
    const char* name;
    std::function<Held(const std::string& veldra, MainWindow&)> prepare;
    const char* end_text;
    bool red;
    bool with_enter;
    const char* picture;
  } cases[] = {
      {"clean", [](const std::string&, MainWindow&) { return Held(); },
       "Programmupdate beendet. Hier klicken um zu schließen.", false, false, nullptr},
      {"a table in use is not updated",
       [](const std::string& veldra, MainWindow&) {
         // A data folder (its settings table) with an article table in an older structure,
         // held open by another program.
         testing_support::WriteTable(veldra + "/daten", "vardat",
                                     {{{"FIRMA", 'C', 10, 0}}, {{std::string("Optik")}}, {}, {}});
         testing_support::WriteTable(veldra + "/daten", "artikel",
                                     {{{"ART_NR", 'N', 10, 0}}, {{1.0}}, {}, {}});
         return std::make_shared<testing_support::TableHolder>(veldra + "/daten", "artikel.dbf");
       },
       "Programmupdate mit Fehlern beendet\n1 Datei wurde nicht aktualisiert, siehe "
       "struprot.txt\nHier klicken um zu schließen.",
       true, true, "fortschritt_fehler.png"},
      {"a failure ends the run",
       [](const std::string& veldra, MainWindow& main) {
         // The backup folder cannot be created below a file: nothing in the run catches that.
         WriteFile(veldra + "/eine_datei", "");
         auto* backup = Find<QLineEdit>(main, "edSichPath");
         backup->setText(QString::fromStdString(veldra + "/eine_datei/sich"));
         emit backup->textEdited(backup->text());
         return Held();
       },
       "Programmupdate durch einen Fehler abgebrochen, siehe struprot.txt.\nHier klicken um zu "
       "schließen.",
       true, false, "fortschritt_abbruch.png"},
  };
  int case_number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string veldra = temp / ("fall" + std::to_string(++case_number) + "/VELDRA");
    WriteSmallInstallation(veldra);
    auto main_window = OpenMainWindow(qt_dialogs, veldra);
    MainWindow& main = *main_window;
    const Held held = c.prepare(veldra, main);
    Operator person(main);
    person.Answer("Ja");
    person.close_with_enter = c.with_enter;
    QPointer<ProgressWindow> ended;
    person.at_end = [&](ProgressWindow& window) {
      ended = &window;
      // Shown and waiting: still there after a while of events, nothing else asked.
      const size_t boxes_before = person.boxes.size();
      QElapsedTimer waited;
      waited.start();
      while (waited.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      EXPECT_TRUE(window.isVisible());
      EXPECT_EQ(person.boxes.size(), boxes_before);
      EXPECT_FALSE(main.MainWindowClosed());
      EXPECT_FALSE(Find<QLabel>(window, "Panel1")->isVisible());
      // An update with problems offers to put the backup back.
      EXPECT_EQ(Find<QPushButton>(window, "btRuecksicherung")->isVisible(), c.red);
      if (c.picture != nullptr) SavePicture(window, c.picture);
    };

    Find<QPushButton>(main, "btStart")->click();

    ASSERT_EQ(person.ends.size(), 1u);
    EXPECT_EQ(person.ends[0], c.end_text);
    EXPECT_EQ(person.ends_red[0], c.red);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ended.isNull()) << "closed by the " << (c.with_enter ? "Enter key" : "button");
    EXPECT_TRUE(main.MainWindowClosed());
    if (std::string(c.name) == "a failure ends the run") {
      // The failure's own report came first, with its reason.
      ASSERT_FALSE(person.boxes.empty());
      EXPECT_EQ(person.boxes.back().title, "VLUp");
      EXPECT_TRUE(Contains(person.boxes.back().text, "eine_datei/sich"));
    }
  }
}

// "Rücksicherung starten" at the end of an update with problems: the restore run follows at
// once, asks its own question, and puts back what the update changed; a table still in use
// stays as it is. Its own end offers no second restore.
TEST_F(GuiTest, TheRestoreCanBeStartedAtTheEndOfAnUpdateWithProblems) {
  testing_support::WriteTable(Daten(), "vardat",
                              {{{"FIRMA", 'C', 10, 0}}, {{std::string("Optik")}}, {}, {}});
  testing_support::WriteTable(Daten(), "artikel", {{{"ART_NR", 'N', 10, 0}}, {{1.0}}, {}, {}});
  testing_support::TableHolder held(Daten(), "artikel.dbf");
  auto main_window = OpenMainWindow(qt_dialogs);
  MainWindow& main = *main_window;
  Operator person(main);
  person.Answer("Ja");  // the update
  person.Answer("Ja");  // the restore
  int vardat_fields_after_update = 0;
  std::vector<bool> restore_offered;
  person.at_end = [&](ProgressWindow& window) {
    auto* restore = Find<QPushButton>(window, "btRuecksicherung");
    restore_offered.push_back(restore->isVisible());
    if (restore_offered.size() == 1) {
      vardat_fields_after_update = FieldCount(Daten(), "vardat");
      restore->click();
    }
  };

  Find<QPushButton>(main, "btStart")->click();

  ASSERT_EQ(person.ends.size(), 2u);
  EXPECT_EQ(restore_offered, (std::vector<bool>{true, false}));
  EXPECT_TRUE(person.ends[1].starts_with("Rücksicherung")) << person.ends[1];
  const bool restore_asked =
      std::any_of(person.boxes.begin(), person.boxes.end(),
                  [](const Operator::Box& box) { return Contains(box.text, "Rücksicherung"); });
  EXPECT_TRUE(restore_asked);
  EXPECT_GT(vardat_fields_after_update, 1);     // the update rebuilt it ...
  EXPECT_EQ(FieldCount(Daten(), "vardat"), 1);  // ... and the restore put the old one back
  EXPECT_TRUE(main.MainWindowClosed());
}

// During a run nothing in the main window can change it, and neither window can be closed:
// the progress window's status line says why. A later activation starts nothing.
TEST_F(GuiTest, ControlsAreLockedAndClosingIsRefusedDuringARun) {
  auto main_window = OpenMainWindow(dialogs);
  MainWindow& main = *main_window;
  Operator person(main);
  dialogs.ScriptAnswer(platform::kIdYes);
  const char* controls[] = {"UpDrive",       "UpDir",   "edPath",     "cbAll",   "cbSich",
                            "cbOhneGPreise", "cbReorg", "edSichPath", "btStart", "btGPreise"};
  bool checked = false;
  person.during_run = [&](ProgressWindow& window) {
    checked = true;
    for (const char* name : controls) {
      EXPECT_FALSE(Find<QWidget>(main, name)->isEnabled()) << name;
    }
    // Unchecking the backup now would change the run under it: the box does not take it.
    Find<QCheckBox>(main, "cbSich")->click();
    EXPECT_TRUE(main.form().cbSich);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    const std::string refusal =
        "Der Lauf muss erst zu Ende gehen; danach kann das Fenster geschlossen werden.";
    EXPECT_EQ(StatusLine(window), refusal);
    Find<QStatusBar>(window, "Status")->clearMessage();
    EXPECT_FALSE(main.close());
    EXPECT_EQ(StatusLine(window), refusal);
    EXPECT_FALSE(main.MainWindowClosed());
  };
  person.at_end = [&](ProgressWindow& window) {
    // Lowered, the close button below the bars.
    EXPECT_LT(window.height(), 217);
    EXPECT_GT(Find<QPushButton>(window, "btSchliessen")->y(),
              Find<QProgressBar>(window, "GesPBar")->y());
    // A later activation starts nothing.
    fs::remove(temp / "VELDRA/veldra.exe");
    window.activateWindow();
    QCoreApplication::processEvents();
    window.FormActivate();
    EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
  };

  Find<QPushButton>(main, "btStart")->click();

  EXPECT_TRUE(checked);
  ASSERT_EQ(person.ends.size(), 1u);
  // One question only; the release arrived; the program ends.
  ASSERT_GE(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, kStartQuestionCaption);
  for (size_t i = 1; i < dialogs.shown.size(); ++i) {
    EXPECT_EQ(dialogs.shown[i].kind, platform::RecordingDialogs::Shown::Kind::Meldung)
        << dialogs.shown[i].text;
  }
  EXPECT_EQ(ReadFile(temp / "VELDRA/tools/vlup.exe"), "neuer Updater");
  EXPECT_TRUE(main.MainWindowClosed());
}

TEST_F(GuiTest, AnswerNoClosesTheMainWindowWithoutARun) {
  auto main_window = OpenMainWindow(dialogs);
  MainWindow& main = *main_window;
  dialogs.ScriptAnswer(platform::kIdNo);
  Find<QPushButton>(main, "btStart")->click();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(main.Fortschritt(), nullptr);
  EXPECT_TRUE(main.MainWindowClosed());
  EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
}

// A typing error in the path is refused before the question: no new installation appears.
TEST_F(GuiTest, ATypedPathThatDoesNotExistIsRefused) {
  auto main_window = OpenMainWindow(dialogs);
  MainWindow& main = *main_window;
  QLineEdit* path = Find<QLineEdit>(main, "edPath");
  ASSERT_NE(path, nullptr);
  const std::string typo = temp / "VELDRA/datn";
  path->setText(QString::fromStdString(typo));
  emit path->textEdited(path->text());
  dialogs.ScriptAnswer(platform::kIdYes);
  Find<QPushButton>(main, "btStart")->click();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, platform::RecordingDialogs::Shown::Kind::Meldung);
  EXPECT_EQ(dialogs.shown[0].text, "Der Ordner " + typo + " existiert nicht.");
  EXPECT_EQ(main.Fortschritt(), nullptr);
  EXPECT_FALSE(main.MainWindowClosed());
  EXPECT_FALSE(fs::exists(typo));
  EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
}

// The boxes of the program speak German: "Ja"/"Nein" with the default the question asks for,
// "OK" for a message; the button pressed is the answer.
TEST_F(GuiTest, MessageBoxesHaveGermanButtons) {
  struct Case {
    const char* name;
    std::function<int(QtDialogs&)> show;
    QStringList buttons;
    const char* default_button;
    const char* press;
    int answer;  // -1: a box without an answer
  } cases[] = {
      {"Abfrage, Ja",
       [](QtDialogs& d) { return d.Abfrage("Update", "Weiter?"); },
       {"Ja", "Nein"},
       "Ja",
       "Ja",
       platform::kIdYes},
      {"Abfrage, Nein",
       [](QtDialogs& d) { return d.Abfrage("Update", "Weiter?"); },
       {"Ja", "Nein"},
       "Ja",
       "Nein",
       platform::kIdNo},
      {"AskDefaultNo",
       [](QtDialogs& d) { return d.AskDefaultNo("Update", "Ohne Sicherung?"); },
       {"Ja", "Nein"},
       "Nein",
       "Ja",
       platform::kIdYes},
      {"Meldung",
       [](QtDialogs& d) {
         d.Meldung("Fehler", "Sie müssen Pfad von VELDRA füllen!");
         return -1;
       },
       {"OK"},
       "OK",
       "OK",
       -1},
      {"ShowException",
       [](QtDialogs& d) {
         d.ShowException("Kein Platz");
         return -1;
       },
       {"OK"},
       "OK",
       "OK",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList seen;
    QString default_seen;
    QTimer::singleShot(20, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* b : box->buttons()) seen << b->text();
      if (box->defaultButton() != nullptr) default_seen = box->defaultButton()->text();
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == QString::fromUtf8(c.press)) b->click();
      }
    });
    const int answer = c.show(qt_dialogs);
    seen.sort();
    EXPECT_EQ(seen, c.buttons);
    EXPECT_EQ(default_seen, QString::fromUtf8(c.default_button));
    EXPECT_EQ(answer, c.answer);
  }
}

}  // namespace
