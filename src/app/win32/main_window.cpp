/*
 * Builds the main window and connects it to the form state and the controller. User input arrives
 * in Procedure, goes through Handle to Command, which stores it in form_ or calls the controller;
 * ControlsChanged carries the form's values back to the controls. Three flags steer this:
 * updating_ mutes the echo of the program's own changes, run_going_on_ protects the state during a
 * run, and shown_once_ limits the start-up message to the first showing. ShowProgressWindow holds
 * its caller until the user has closed the progress window.
 */
#include "app/win32/main_window.h"

#include <commctrl.h>

#include <initializer_list>

#include "app/win32/control_ids.h"
#include "app/win32/controls.h"
#include "app/win32/layout.h"
#include "app/win32/message_loop.h"

namespace win32 {

namespace {

// After the first showing: FormShow runs from the message loop, with the window on the screen.
constexpr UINT kFormShow = WM_APP + 1;
// Used both to create the window and to convert client sizes to outer sizes; the two must agree or
// the controls get too little room.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

void RegisterClassOnce() {
  // The static local makes registration happen on the first call only, however many windows are
  // built.
  static const bool registered = RegisterWindowClass(kMainWindowClass);
  (void)registered;
}

bool Checked(HWND box) {
  return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}  // namespace

MainWindow::MainWindow(platform::Dialogs& dialogs, const std::string& program_dir,
                       const StartOptions& options)
    : form_(dialogs),
      program_dir_(program_dir),
      options_(options),
      controller_(form_, UpDir_, *this) {
  // The order matters: the class must exist before the window, and the resolution must be known
  // before the fonts and the layout.
  RegisterClassOnce();
  dpi_ = ScreenDpi();
  font_ = MakeFont(8, false, dpi_);
  caption_font_ = MakeFont(10, false, dpi_);
  start_font_ = MakeFont(16, true, dpi_);
  bold_font_ = MakeFont(8, true, dpi_);
  // As large as every control needs, within the screen's free area.
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The layout counts client pixels, while the system wants the outer size, so title bar and
  // borders are added before the limit of the work area is applied.
  RECT outer{0, 0, MainPreferredWidth(dpi_), MainPreferredHeight(dpi_)};
  ::AdjustWindowRectEx(&outer, kStyle, FALSE, WS_EX_CONTROLPARENT);
  const int width = std::min<int>(outer.right - outer.left, work.right - work.left);
  const int height = std::min<int>(outer.bottom - outer.top, work.bottom - work.top);
  // Messages sent during creation go to the default procedure, as this object is not yet attached.
  // Its pointer is stored before Procedure is installed, so that Procedure finds it from the first
  // message on.
  window_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, kMainWindowClass,
                              L"Update-Routine     VELDRA für Windows", kStyle,
                              work.left + (work.right - work.left - width) / 2,
                              work.top + (work.bottom - work.top - height) / 2, width, height,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  // The controls must exist before LayOut can place them and before ControlsChanged can write the
  // form's values into them.
  BuildControls();
  LayOut();
  // The tree opens where the program was started, until the paths are filled in.
  UpDir_.SetDirectory(UpDir_.Directory());
  ControlsChanged();
}

MainWindow::~MainWindow() {
  // The progress window was made with this window's handle, so it goes first. The object pointer
  // is then cleared, so that messages during destruction reach the default procedure and not a
  // half-destroyed object. The fonts go last, when no control uses them.
  progress_.reset();
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  for (HFONT font : {font_, caption_font_, start_font_, bold_font_}) {
    if (font != nullptr) ::DeleteObject(font);
  }
}

void MainWindow::BuildControls() {
  // Created in the order in which they stand: that is the tab order.
  const auto font = [](HWND control, HFONT with) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(with), FALSE);
  };
  UpDrive_.Create(window_, kUpDrive);
  font(UpDrive_.handle(), font_);
  UpDir_.Create(window_, kUpDir);
  font(UpDir_.handle(), font_);
  // Runs only when the user opens a folder in the tree. SetDirectory does not trigger it, so a
  // folder set by the program cannot loop back through the controller.
  UpDir_.folder_opened = [this] {
    UpDrive_.ShowDriveOf(UpDir_.Directory());
    controller_.UpDirChange();
  };
  const auto label = [&](int id, const char* text) {
    font(MakeControl(window_, WC_STATICW, text, WS_VISIBLE, id), caption_font_);
  };
  const auto edit = [&](int id) {
    font(MakeControl(window_, WC_EDITW, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, id,
                     WS_EX_CLIENTEDGE),
         font_);
  };
  const auto check = [&](int id, const char* text, bool visible) {
    font(MakeControl(window_, WC_BUTTONW, text,
                     (visible ? WS_VISIBLE : 0) | WS_TABSTOP | BS_AUTOCHECKBOX, id),
         caption_font_);
  };
  label(kPathLabel, "Pfad von VELDRA:");
  edit(kEdPath);
  check(kCbAll,
        "REORGANISATION    (Alle Dateien werden aufbereitet (z.B.: nach "
        "Stromausfall, vor einer Inventur, usw.)).",
        true);
  check(kCbSich, "Automatische Sicherung aller Dateien vor dem Update der Dateien", true);
  check(kCbOhneGPreise, "Reorganisation mit Glaspreislisten", true);
  // Created without the visible style, like the "Glaspreise" button below. Each of the two shares
  // its rectangle with a visible control in LayOut.
  check(kCbReorg, "Dateien reorganisieren (Alle Sortierbegriffe aller Dateien neu erstellen)",
        false);
  label(kBackupLabel, "Pfad der Sicherung");
  edit(kEdSichPath);
  // The default button: Enter in the window starts (DM_GETDEFID).
  font(MakeControl(window_, WC_BUTTONW, "Update starten",
                   WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kBtStart),
       start_font_);
  font(MakeControl(window_, WC_BUTTONW, "Glaspreise", WS_TABSTOP | BS_OWNERDRAW, kBtGPreise),
       bold_font_);
}

void MainWindow::LayOut() {
  RECT client{};
  ::GetClientRect(window_, &client);
  const MainLayout layout = LayOutMainWindow(client.right, client.bottom, dpi_);
  Box drive = layout.drive;
  // The height given to a drop-down box includes its opened list, so it reaches over the tree's
  // area without covering it while closed.
  drive.height = Scaled(240, dpi_);  // the list that drops down
  Place(UpDrive_.handle(), drive);
  Place(UpDir_.handle(), layout.tree);
  Place(Item(kPathLabel), layout.path_label);
  Place(Item(kEdPath), layout.path);
  Place(Item(kCbAll), layout.all);
  Place(Item(kCbSich), layout.backup_box);
  Place(Item(kCbOhneGPreise), layout.price_lists);
  Place(Item(kCbReorg), layout.price_lists);
  Place(Item(kBackupLabel), layout.backup_label);
  Place(Item(kEdSichPath), layout.backup_path);
  Place(Item(kBtStart), layout.start);
  Place(Item(kBtGPreise), layout.start);
}

void MainWindow::Show() {
  ::ShowWindow(window_, SW_SHOW);
  ::UpdateWindow(window_);
  ::SetForegroundWindow(window_);
  // Posted, not called, so the constructor and Show have finished before the controller starts.
  // Later calls of Show only bring the window to the front.
  if (!shown_once_) {
    shown_once_ = true;
    ::PostMessageW(window_, kFormShow, 0, 0);
  }
}

// Locks the controls, lets FormActivate do its work and keeps the outcome, then waits for the
// window to be closed. run_going_on_ ends before that wait, so OnClose can tell a run from a shown
// end. The controls stay locked until the progress window is gone.
RunOutcome MainWindow::ShowProgressWindow() {
  progress_.reset();
  progress_ = std::make_unique<ProgressWindow>(form_, program_dir_, window_);
  run_going_on_ = true;
  SetControlsEnabled(false);
  progress_->Show();
  restore_asked_ = false;
  progress_->FormActivate();
  const RunOutcome outcome = progress_->fortschritt().Outcome();
  run_going_on_ = false;
  // The end of the run stays in view until the user has seen it and closed the window; only
  // then does the next question come, or the end of the program.
  progress_->WaitUntilClosed();
  // Has to be read before the reset destroys the window that holds the answer.
  restore_asked_ = progress_->RestoreRequested();
  progress_.reset();
  SetControlsEnabled(true);
  return outcome;
}

void MainWindow::CloseMainWindow() {
  closed_ = true;
  if (window_ != nullptr) {
    const HWND window = window_;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Cleared before the window is destroyed: the methods that test window_ then do nothing, and
    // the destructor does not destroy it a second time.
    window_ = nullptr;
    ::DestroyWindow(window);
  }
  // The program ends with its main window.
  ::PostQuitMessage(0);
}

void MainWindow::FocusEdPath() {
  if (window_ != nullptr) ::SetFocus(Item(kEdPath));
}

void MainWindow::ControlsChanged() {
  if (window_ == nullptr) return;
  // Setting an edit field's text sends EN_CHANGE at once, inside this call. The flag makes Command
  // ignore it; otherwise the form would be written again from half-updated controls.
  updating_ = true;
  SetText(Item(kEdPath), form_.edPath);
  SetText(Item(kEdSichPath), form_.edSichPath);
  for (const auto& [id, on] :
       {std::pair{kCbAll, form_.cbAll}, std::pair{kCbSich, form_.cbSich},
        std::pair{kCbOhneGPreise, form_.cbOhneGPreise}, std::pair{kCbReorg, form_.cbReorg}}) {
    ::SendMessageW(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  UpDrive_.ShowDriveOf(UpDir_.Directory());
  updating_ = false;
}

void MainWindow::SetControlsEnabled(bool enabled) {
  if (window_ == nullptr) return;
  for (int id : {kUpDrive, kUpDir, kEdPath, kCbAll, kCbSich, kCbOhneGPreise, kCbReorg, kEdSichPath,
                 kBtStart, kBtGPreise}) {
    ::EnableWindow(Item(id), enabled ? TRUE : FALSE);
  }
}

// Brings the form up to date with one control, or passes a click to the controller. Check boxes
// are read back from the control, which has already switched its own state.
void MainWindow::Command(int id, int code) {
  if (updating_) return;
  // The controls are locked during a run; one that still reports a change (a click sent to
  // it) is set back to the state the run uses.
  if (run_going_on_) {
    ControlsChanged();
    return;
  }
  switch (id) {
    case kEdPath:
      if (code == EN_CHANGE) {
        form_.SetEdPath(TextOf(Item(kEdPath)));
        // Shows whatever SetEdPath changed in the form. The field being typed in keeps its caret,
        // because SetText leaves equal text alone.
        ControlsChanged();
      }
      return;
    case kEdSichPath:
      if (code == EN_CHANGE) form_.edSichPath = TextOf(Item(kEdSichPath));
      return;
    case kCbAll:
      form_.cbAll = Checked(Item(id));
      return;
    case kCbSich:
      form_.cbSich = Checked(Item(id));
      return;
    case kCbOhneGPreise:
      form_.cbOhneGPreise = Checked(Item(id));
      return;
    case kCbReorg:
      form_.cbReorg = Checked(Item(id));
      return;
    case kUpDrive:
      // A drive whose top folder is not found, such as a disc drive without a disc, leaves the
      // tree as it is and the controller unasked.
      if (code == CBN_SELCHANGE && UpDir_.SetDirectory(UpDrive_.Chosen())) {
        controller_.UpDirChange();
      }
      return;
    case IDOK:
    case kBtStart:
      // Enter in another control can arrive here as a command without a click on the button, so a
      // locked button has to be checked for.
      if (code == BN_CLICKED && ::IsWindowEnabled(Item(kBtStart))) controller_.btStartClick();
      return;
    case kBtGPreise:
      if (code == BN_CLICKED) controller_.btGPreiseClick();
      return;
    default:
      return;
  }
}

void MainWindow::OnClose() {
  // Not under a running update: the run uses this window's state to its end. The refusal is
  // said where the user looks, in the progress window.
  if (run_going_on_) {
    if (progress_) progress_->RefuseCloseDuringRun();
    return;
  }
  // A run's end is shown: closing the main window means the user has seen it. The start
  // operation goes on (price list question, or the end of the program).
  if (controller_.StartInProgress()) {
    // ShowProgressWindow is waiting for just this in WaitUntilClosed. Before the end is shown, the
    // request to close has no effect.
    if (progress_ && progress_->EndShown()) progress_->Close();
    return;
  }
  CloseMainWindow();
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Holds while the pointer is cleared for destruction: the object is then no longer touched.
  if (self == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = window_;
  switch (message) {
    case kFormShow:
      controller_.FormShow(program_dir_, options_);
      return 0;
    case DM_GETDEFID:
      return MAKELRESULT(kBtStart, DC_HASDEFID);
    case WM_COMMAND:
      Command(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      // The drive box and other controls may notify as well; only the tree's notifications have a
      // handler.
      if (header.idFrom == kUpDir) return UpDir_.Notify(header);
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item.CtlID != kBtGPreise) break;
      PaintButton(item, RGB(0xff, 0, 0), bold_font_, false);
      return TRUE;
    }
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_GETMINMAXINFO: {
      auto& limits = *reinterpret_cast<MINMAXINFO*>(lparam);
      // The smallest client area is 400 pixels wide, scaled, and tall enough for the tree's
      // minimum height: 380 at 96 dots per inch. The limit is wanted as an outer size, hence the
      // conversion.
      RECT outer{0, 0, Scaled(400, dpi_), MainMinimumHeight(dpi_)};
      ::AdjustWindowRectEx(&outer, kStyle, FALSE, WS_EX_CONTROLPARENT);
      limits.ptMinTrackSize = {outer.right - outer.left, outer.bottom - outer.top};
      return 0;
    }
    case WM_CLOSE:
      OnClose();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace win32
