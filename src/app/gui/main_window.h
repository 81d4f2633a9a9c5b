// The main window "Update-Routine     VELDRA für Windows": drive box, folder tree, data path,
// options, backup path and the start buttons. Its events go to MainWindowController; the
// state of the window is the TUpdateform that it owns and shows.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/dialogs.h"
#include "run/main_window_controller.h"
#include "run/main_window_host.h"
#include "run/start_options.h"
#include "run/updateform.h"

class DriveBox;
class FolderTree;
class ProgressWindow;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollArea;

class MainWindow : public QWidget, public MainWindowHost {
  Q_OBJECT

 public:
  // `program_dir` is the update folder (the folder of the updater's own file); `options`
  // come from the command line and take effect at the first showing.
  MainWindow(platform::Dialogs& dialogs, const std::string& program_dir,
             const StartOptions& options, QWidget* parent = nullptr);
  ~MainWindow() override;

  // FormCreate: sets up the table engine; false after a message when that fails.
  bool FormCreate() { return controller_.FormCreate(); }
  TUpdateform& form() { return form_; }
  MainWindowController& controller() { return controller_; }
  // The newest progress window (null before the first start or once it was closed).
  ProgressWindow* Fortschritt() const;
  bool MainWindowClosed() const { return closed_; }

  // MainWindowHost
  RunOutcome ShowProgressWindow() override;
  bool RestoreAskedAtEnd() override { return restore_asked_; }
  void CloseMainWindow() override;
  void FocusEdPath() override;
  void ControlsChanged() override;

  // The size that shows every control without scrolling.
  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Refused while a run goes on (the progress window's status line says why); while a run's
  // end is shown, it closes the progress window as its close button does.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  // Every control that would change a run: paths, check boxes, tree, drive box, start buttons.
  void SetControlsEnabled(bool enabled);

  TUpdateform form_;
  std::string program_dir_;
  StartOptions options_;
  FolderTree* UpDir_;  // before controller_, which is bound to it
  DriveBox* UpDrive_;
  QLineEdit* edPath_;
  QCheckBox* cbAll_;
  QCheckBox* cbSich_;
  QCheckBox* cbOhneGPreise_;
  QCheckBox* cbReorg_;
  QLineEdit* edSichPath_;
  QPushButton* btStart_;
  QPushButton* btGPreise_;
  QScrollArea* scroll_;
  MainWindowController controller_;
  QPointer<ProgressWindow> Fortschritt_;
  bool shown_once_ = false;
  bool restore_asked_ = false;  // at the end of the last run
  bool run_going_on_ = false;
  bool closed_ = false;
};
