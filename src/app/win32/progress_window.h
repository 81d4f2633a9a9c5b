// The progress window "aufstat": the top line (table, record number, "Datensätze von", record
// count), the two progress bars, the red notice, the status line (the data folder and the step
// in hand) and the close button that appears when the run is over (below it, after an update
// with problems, the button that starts the restore). It owns the run (TFortschritt); the run
// lets the windows handle their messages through ProcessMessages. It cannot be closed while
// the run goes on; after the run its end stays in view until the user closes the window.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/win32/layout.h"
#include "platform/progress_view.h"
#include "update/fortschritt.h"

namespace win32 {

class ProgressWindow : public platform::ProgressView {
 public:
  // A window owned by `owner` (which it stays above); the run takes its release from
  // `update_folder` (the folder of the updater's own file).
  ProgressWindow(TUpdateform& form, const std::string& update_folder, HWND owner);
  ~ProgressWindow() override;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  HWND handle() const { return window_; }
  TFortschritt& fortschritt() { return *fortschritt_; }
  // Shows the window in the middle of the screen and brings it to the front.
  void Show();
  // FormActivate: the run, the first time only. A run that a failure ended shows its end too
  // (in red), once the failure's report was closed.
  void FormActivate();
  // Whether the run is over and its end is shown (the close button), and in red.
  bool EndShown() const { return end_shown_; }
  bool EndRed() const { return end_red_; }
  bool Closed() const { return window_ == nullptr; }
  // Whether the user chose "Rücksicherung starten" at the end.
  bool RestoreRequested() const { return restore_requested_; }
  // Returns when the window was closed (by its close button, Enter or its close box),
  // handling the messages of the program meanwhile.
  void WaitUntilClosed();
  // A close request of either window during the run: refused, and the status line says why.
  void RefuseCloseDuringRun();
  // As the close box: refused while the run goes on.
  void Close();

  // ProgressView
  void TextChanged(Field field, const std::string& text) override;
  void BarChanged(Bar bar, int min, int max, int position) override;
  void ProcessMessages() override;
  void RunFinished(const std::string& end_text, bool with_problems) override;
  void Report(const std::string& line) override;
  void FolderChanged(const std::string& text) override;
  void StepChanged(const std::string& text) override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void BuildControls();
  void ShowEnd(const std::string& end_text, bool red);
  bool OffersRestore() const;
  // The status line's two parts, or the refusal over both.
  void ShowStatus();
  // Resizes the window to a client area of `height`.
  void SetClientHeight(int height);
  HWND Item(int id) const { return ::GetDlgItem(window_, id); }

  HWND window_ = nullptr;
  int dpi_ = 96;
  ProgressLayout layout_;
  HFONT font_ = nullptr;
  HFONT notice_font_ = nullptr;
  HFONT end_font_ = nullptr;
  HBRUSH notice_brush_ = nullptr;
  std::string folder_text_, step_text_;
  bool refusal_shown_ = false;
  bool end_shown_ = false;
  bool end_red_ = false;
  bool report_shown_ = false;
  bool restore_requested_ = false;
  const TUpdateform& form_;
  std::unique_ptr<TFortschritt> fortschritt_;
};

}  // namespace win32
