// The main window "Update-Routine     VELDRA für Windows": drive box, folder tree, data path,
// options, backup path and the start buttons. Its events go to MainWindowController; the
// state of the window is the TUpdateform that it owns and shows.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/win32/drive_box.h"
#include "app/win32/folder_tree.h"
#include "app/win32/progress_window.h"
#include "platform/dialogs.h"
#include "run/main_window_controller.h"
#include "run/main_window_host.h"
#include "run/start_options.h"
#include "run/updateform.h"

namespace win32 {

class MainWindow : public MainWindowHost {
 public:
  // `program_dir` is the update folder (the folder of the updater's own file); `options`
  // come from the command line and take effect at the first showing.
  MainWindow(platform::Dialogs& dialogs, const std::string& program_dir,
             const StartOptions& options);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }
  // FormCreate: sets up the table engine; false after a message when that fails.
  bool FormCreate() { return controller_.FormCreate(); }
  // Shows the window in the middle of the screen; the first showing (FormShow: the paths,
  // a start from the command line) follows from the message loop.
  void Show();
  TUpdateform& form() { return form_; }
  MainWindowController& controller() { return controller_; }
  // The newest progress window (null before the first start or once it was closed).
  ProgressWindow* Fortschritt() const { return progress_.get(); }
  bool MainWindowClosed() const { return closed_; }

  // MainWindowHost
  RunOutcome ShowProgressWindow() override;
  bool RestoreAskedAtEnd() override { return restore_asked_; }
  void CloseMainWindow() override;
  void FocusEdPath() override;
  void ControlsChanged() override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void BuildControls();
  void LayOut();
  void Command(int id, int code);
  // Every control that would change a run: paths, check boxes, tree, drive box, start buttons.
  void SetControlsEnabled(bool enabled);
  void OnClose();
  HWND Item(int id) const { return ::GetDlgItem(window_, id); }

  TUpdateform form_;
  std::string program_dir_;
  StartOptions options_;
  FolderTree UpDir_;  // before controller_, which is bound to it
  DriveBox UpDrive_;
  MainWindowController controller_;
  std::unique_ptr<ProgressWindow> progress_;
  HWND window_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT caption_font_ = nullptr;
  HFONT start_font_ = nullptr;
  HFONT bold_font_ = nullptr;
  bool shown_once_ = false;
  bool updating_ = false;  // the program sets the controls: no change events from them
  bool restore_asked_ = false;
  bool run_going_on_ = false;
  bool closed_ = false;
};

}  // namespace win32
