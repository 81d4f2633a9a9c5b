// The two windows, offscreen: every control by its name with its caption and initial state,
// and a whole run over a small installation, answered through the Dialogs seam. Pictures of
// both windows go to screenshots/ in the build folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <filesystem>

#include "app/gui/main_window.h"
#include "app/gui/progress_window.h"
#include "run/start_question.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"

namespace {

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

// A small installation: the update folder with release files, a data folder, two branches.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    WriteFile(temp / "VELDRA/StruUp/veldra.exe", "neues Programm");
    WriteFile(temp / "VELDRA/StruUp/vlup.exe", "neuer Updater");
    fs::create_directories(temp / "VELDRA/tools");
    fs::create_directories(temp / "VELDRA/daten");
    fs::create_directories(temp / "VELDRA/filiale1");
    fs::create_directories(temp / "VELDRA/filiale2");
  }
  std::string Installation() const { return temp / "VELDRA"; }

  TempDir temp;
  platform::RecordingDialogs dialogs;
};

TEST_F(GuiTest, TheMainWindowShowsEveryControlWithItsCaptionAndState) {
  MainWindow main(dialogs, temp / "VELDRA/StruUp", StartOptions{});
  ASSERT_TRUE(main.FormCreate());
  main.show();
  QCoreApplication::processEvents();  // the first showing fills the paths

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
  EXPECT_EQ(path->text().toStdString(), Installation() + "/daten");
  EXPECT_EQ(backup->text().toStdString(), Installation() + "/daten/sich");
  EXPECT_EQ(main.form().edFilialPfad1, Installation() + "/filiale1");
  EXPECT_EQ(main.form().edOldFil2, Installation() + "/filiale2/alt");
  EXPECT_TRUE(dialogs.shown.empty());

  // The controls are the state of the run.
  Find<QCheckBox>(main, "cbAll")->click();
  EXPECT_TRUE(main.form().cbAll);
  path->setText(QStringLiteral("/srv/ANDERS"));
  emit path->textEdited(path->text());
  EXPECT_EQ(main.form().edPath, "/srv/ANDERS");
  EXPECT_EQ(backup->text(), QStringLiteral("/srv/ANDERS/sich"));

  SavePicture(main, "hauptfenster.png");
}

TEST_F(GuiTest, AConfirmedStartRunsTheUpdateAndEndsWithTheCloseButton) {
  MainWindow main(dialogs, temp / "VELDRA/StruUp", StartOptions{});
  ASSERT_TRUE(main.FormCreate());
  main.show();
  QCoreApplication::processEvents();
  SavePicture(main, "hauptfenster_start.png");

  // Attempts to close the progress window and to start again while the run goes on; they
  // are handled by the run's own processing of pending events.
  bool tried_during_run = false;
  QMetaObject::invokeMethod(
      &App(),
      [&] {
        ProgressWindow* window = main.Fortschritt();
        ASSERT_NE(window, nullptr);
        tried_during_run = true;
        EXPECT_TRUE(window->fortschritt().Running());
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(main.close());
        Find<QPushButton>(main, "btStart")->click();
      },
      Qt::QueuedConnection);

  dialogs.ScriptAnswer(platform::kIdYes);
  Find<QPushButton>(main, "btStart")->click();

  EXPECT_TRUE(tried_during_run);
  // One question only: the click during the run started nothing.
  ASSERT_GE(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, kStartQuestionCaption);
  EXPECT_EQ(dialogs.shown[0].text, StartQuestionText(Installation() + "/daten"));
  for (size_t i = 1; i < dialogs.shown.size(); ++i) {
    EXPECT_EQ(dialogs.shown[i].kind, platform::RecordingDialogs::Shown::Kind::Meldung)
        << dialogs.shown[i].text;
    EXPECT_NE(dialogs.shown[i].caption, "VLUp") << dialogs.shown[i].text;
  }

  ProgressWindow* window = main.Fortschritt();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->fortschritt().Finished());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("aufstat"));
  EXPECT_EQ(Find<QLabel>(*window, "laDS")->text(), QStringLiteral("Datensätze von"));
  Find<QLineEdit>(*window, "edDatei");
  Find<QLineEdit>(*window, "edRecNo");
  Find<QLineEdit>(*window, "edCount");
  QProgressBar* tables = Find<QProgressBar>(*window, "GesPBar");
  Find<QProgressBar>(*window, "DatPBar");
  ASSERT_NE(tables, nullptr);
  QLabel* notice = Find<QLabel>(*window, "Panel1");
  EXPECT_EQ(notice->text(), QStringLiteral("Bitte haben Sie Geduld. Daten werden neugeordnet !"));
  QPushButton* close = Find<QPushButton>(*window, "btSchliessen");
  EXPECT_EQ(close->text(), QStringLiteral("Programmupdate beendet. Hier klicken um zu schließen."));
  EXPECT_TRUE(close->isVisible());
  // Lowered: the notice is out of view, the close button below the bars.
  EXPECT_LT(window->height(), 217);
  EXPECT_FALSE(notice->isVisible());
  EXPECT_GT(close->y(), tables->y());
  SavePicture(*window, "fortschritt_ende.png");

  // The release arrived, and the main window was closed: the program ends.
  EXPECT_EQ(ReadFile(temp / "VELDRA/veldra.exe"), "neues Programm");
  EXPECT_EQ(ReadFile(temp / "VELDRA/tools/vlup.exe"), "neuer Updater");
  EXPECT_TRUE(main.MainWindowClosed());
  EXPECT_FALSE(main.isVisible());

  // A later activation starts nothing; the close button closes the window.
  fs::remove(temp / "VELDRA/veldra.exe");
  window->activateWindow();
  QCoreApplication::processEvents();
  window->FormActivate();
  EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
  QPointer<ProgressWindow> watch(window);
  close->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

TEST_F(GuiTest, AnswerNoClosesTheMainWindowWithoutARun) {
  MainWindow main(dialogs, temp / "VELDRA/StruUp", StartOptions{});
  ASSERT_TRUE(main.FormCreate());
  main.show();
  QCoreApplication::processEvents();
  dialogs.ScriptAnswer(platform::kIdNo);
  Find<QPushButton>(main, "btStart")->click();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(main.Fortschritt(), nullptr);
  EXPECT_TRUE(main.MainWindowClosed());
  EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
}

// A typing error in the path is refused before the question: no new installation appears.
TEST_F(GuiTest, ATypedPathThatDoesNotExistIsRefused) {
  MainWindow main(dialogs, temp / "VELDRA/StruUp", StartOptions{});
  ASSERT_TRUE(main.FormCreate());
  main.show();
  QCoreApplication::processEvents();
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

}  // namespace
