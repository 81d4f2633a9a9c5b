/*
 * Shows a run's progress, starts the run and stays open until the user closes the window. The
 * constructor makes the window, then its controls, then the run object, which reports back through
 * the ProgressView overrides. FormActivate enters the run, whose calls to ProcessMessages let
 * clicks and painting through; ShowEnd then puts the window into its end state, and
 * WaitUntilClosed loops until WM_CLOSE has cleared window_. The object outlives its window: a null
 * window_ means closed, so the overrides that touch controls check it first.
 */
#include "app/win32/progress_window.h"

#include <commctrl.h>

#include "app/win32/control_ids.h"
#include "app/win32/controls.h"
#include "app/win32/message_loop.h"
#include "platform/fs.h"
#include "run/display_text.h"
#include "run/end_text.h"

namespace win32 {

namespace {

constexpr UINT_PTR kRefusalTimer = 1;
// How long the status line says why the window cannot be closed yet.
constexpr UINT kRefusalShownMs = 8000;
constexpr COLORREF kRed = RGB(0xff, 0x00, 0x00);
constexpr COLORREF kEndRed = RGB(0xb0, 0x00, 0x00);
// Without a sizing frame the user cannot resize the window. AdjustWindowRectEx has to get this
// same style, or the client area would not match the layout.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// The static local makes the registration run once, however many progress windows are created.
void RegisterClassOnce() {
  static const bool registered = RegisterWindowClass(kProgressWindowClass);
  (void)registered;
}

// The text of the top line's fields in capitals, as the window shows them.
std::string Capitals(const std::string& text) {
  std::wstring wide = Wide(DisplayText(text));
  // Works in place on the UTF-16 text, so umlauts are raised as well: "Stück" becomes "STÜCK".
  if (!wide.empty()) ::CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return Narrow(wide);
}

}  // namespace

ProgressWindow::ProgressWindow(TUpdateform& form, const std::string& update_folder, HWND owner)
    : form_(form) {
  RegisterClassOnce();
  dpi_ = ScreenDpi();
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The layout gives the size of the client area; the frame and caption are added to it below,
  // before the window is created.
  layout_ = LayOutProgress(work.right - work.left, dpi_);
  RECT outer{0, 0, layout_.width, layout_.height};
  ::AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  // Messages sent during creation reach the class's own procedure. `this` is stored before
  // Procedure is installed, so Procedure finds its object from its first message on.
  window_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, kProgressWindowClass, L"aufstat", kStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                              outer.bottom - outer.top, owner, nullptr, ::GetModuleHandleW(nullptr),
                              nullptr);
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  font_ = MakeFont(0, false, dpi_);
  notice_font_ = MakeFont(14, true, dpi_);
  end_font_ = MakeFont(0, true, dpi_);
  notice_brush_ = ::CreateSolidBrush(kRed);
  // Needs window_, layout_ and the fonts, so it comes after all of them. The run object follows
  // last because it is handed *this as its view.
  BuildControls();
  fortschritt_ = std::make_unique<TFortschritt>(form, *this);
  fortschritt_->cUpdatePath = update_folder + platform::kSeparator;
}

// After a close by the user window_ is already null and only the drawing objects are left.
// Otherwise the stored pointer is cleared first, so that the messages of DestroyWindow go to
// DefWindowProc and not into an object being destroyed. The fonts and the brush go last, since the
// controls use them until then.
ProgressWindow::~ProgressWindow() {
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(notice_font_),
                         static_cast<HGDIOBJ>(end_font_), static_cast<HGDIOBJ>(notice_brush_)}) {
    if (object != nullptr) ::DeleteObject(object);
  }
}

void ProgressWindow::BuildControls() {
  // Every control starts with font_; the notice gets its own font afterwards.
  const auto add = [this](const wchar_t* window_class, const std::string& text, DWORD style, int id,
                          const Box& box, DWORD ex_style = 0) {
    const HWND control = MakeControl(window_, window_class, text, style, id, ex_style);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    Place(control, box);
    return control;
  };
  // The display fields: read-only, no frame, not reached by Tab.
  add(WC_EDITW, "", WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, kEdDatei, layout_.table);
  add(WC_EDITW, "", WS_VISIBLE | ES_READONLY | ES_RIGHT | ES_AUTOHSCROLL, kEdRecNo, layout_.record);
  add(WC_STATICW, "Datensätze von", WS_VISIBLE, kLaDS, layout_.records_of);
  add(WC_EDITW, "", WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, kEdCount, layout_.count);
  for (int id : {kDatPBar, kGesPBar}) {
    const HWND bar = add(PROGRESS_CLASSW, "", WS_VISIBLE, id,
                         id == kDatPBar ? layout_.table_bar : layout_.total_bar);
    ::SendMessageW(bar, PBM_SETRANGE32, 0, 100);
  }
  const HWND notice =
      add(WC_STATICW, "Bitte haben Sie Geduld. Daten werden neugeordnet !",
          WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, kPanel1, layout_.notice, WS_EX_DLGMODALFRAME);
  ::SendMessageW(notice, WM_SETFONT, reinterpret_cast<WPARAM>(notice_font_), FALSE);
  // The lines of a check-only run take the notice's place.
  add(WC_EDITW, "", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, kBericht,
      layout_.notice, WS_EX_CLIENTEDGE);
  // The two CCS styles stop the status bar from docking and sizing itself, so that it stays where
  // the layout, and later ShowEnd, places it.
  const HWND status = add(STATUSCLASSNAMEW, "", WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE,
                          kStatus, layout_.status);
  // The values are right edges, not widths: with a width of 500 the first part ends at 300, and -1
  // lets the second run to the end of the line.
  const int parts[] = {layout_.status.width * 3 / 5, -1};
  ::SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  // Both buttons are created hidden, with the notice's box as a provisional place. ShowEnd gives
  // them their real place and shows them.
  add(WC_BUTTONW, CloseButtonText("Programmupdate beendet.", false), WS_TABSTOP | BS_OWNERDRAW,
      kBtSchliessen, layout_.notice);
  add(WC_BUTTONW, "Rücksicherung starten", WS_TABSTOP | BS_PUSHBUTTON, kBtRuecksicherung,
      layout_.notice);
}

// Centres the frame in the work area, which leaves out the taskbar. With a work area 1920 wide and
// a frame 800 wide the left edge is 560 from its start; a frame larger than the area starts at its
// top left corner, so the caption stays reachable.
void ProgressWindow::Show() {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{};
  ::GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  ::SetWindowPos(window_, nullptr, work.left + std::max(0L, (work.right - work.left - width) / 2),
                 work.top + std::max(0L, (work.bottom - work.top - height) / 2), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  ::ShowWindow(window_, SW_SHOW);
  ::SetForegroundWindow(window_);
  ::UpdateWindow(window_);
}

// When the run reported its end through RunFinished, end_shown_ is already set and nothing more
// happens here. The window may also have been closed before the call returns, hence the check of
// window_.
void ProgressWindow::FormActivate() {
  fortschritt_->FormActivate();
  // The failure's report has been closed: the window shows that the run ended there.
  if (fortschritt_->Failed() && !end_shown_ && window_ != nullptr) ShowEnd(kFailureEndText, true);
}

// The condition is tested between messages, after the WM_CLOSE case has cleared window_. A WM_QUIT
// ends the wait too, with the window possibly still open.
void ProgressWindow::WaitUntilClosed() {
  RunUntil([this] { return window_ == nullptr; }, true);
}

// Setting the timer again under the same id restarts it, so after repeated requests the reason
// stays for the full 8000 ms from the last one.
void ProgressWindow::RefuseCloseDuringRun() {
  if (window_ == nullptr) return;
  refusal_shown_ = true;
  ShowStatus();
  ::SetTimer(window_, kRefusalTimer, kRefusalShownMs, nullptr);
  ::SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Sent, not posted: the WM_CLOSE case has run when this returns, and window_ is null unless the
// close was refused.
void ProgressWindow::Close() {
  if (window_ != nullptr) ::SendMessageW(window_, WM_CLOSE, 0, 0);
}

void ProgressWindow::ShowStatus() {
  const HWND status = Item(kStatus);
  const auto set = [status](int part, const std::string& text) {
    const std::wstring wide = Wide(text);
    ::SendMessageW(status, SB_SETTEXTW, static_cast<WPARAM>(part),
                   reinterpret_cast<LPARAM>(wide.c_str()));
  };
  // The refusal covers the whole line (one part); otherwise folder and step side by side.
  RECT line{};
  ::GetClientRect(status, &line);
  const int both[] = {line.right * 3 / 5, -1};
  const int whole[] = {-1};
  // Folder and step texts that arrive meanwhile are kept in their members and appear when the
  // timer ends the refusal.
  if (refusal_shown_) {
    ::SendMessageW(status, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(whole));
    set(0, kRefusalText);
    return;
  }
  ::SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(both));
  set(0, folder_text_);
  set(1, step_text_);
}

void ProgressWindow::TextChanged(Field field, const std::string& text) {
  const int id = field == Field::edDatei ? kEdDatei : field == Field::edRecNo ? kEdRecNo : kEdCount;
  if (window_ != nullptr) SetText(Item(id), Capitals(text));
}

// The range is set before the position, because the bar limits a position to the range it has at
// that moment.
void ProgressWindow::BarChanged(Bar bar, int min, int max, int position) {
  if (window_ == nullptr) return;
  const HWND target = Item(bar == Bar::DatPBar ? kDatPBar : kGesPBar);
  ::SendMessageW(target, PBM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
  ::SendMessageW(target, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// The answer can be dropped: a WM_QUIT has been posted again and waits for the outer loop.
void ProgressWindow::ProcessMessages() {
  ProcessPending();
}

void ProgressWindow::RunFinished(const std::string& end_text, bool with_problems) {
  ShowEnd(end_text, with_problems);
}

void ProgressWindow::Report(const std::string& line) {
  if (window_ == nullptr) return;
  const HWND report = Item(kBericht);
  ::ShowWindow(Item(kPanel1), SW_HIDE);
  ::ShowWindow(report, SW_SHOW);
  report_shown_ = true;
  // The line break goes in front of each line but the first, so the report has no empty line at
  // its end.
  const std::wstring text =
      Wide((::GetWindowTextLengthW(report) > 0 ? "\r\n" : "") + DisplayText(line));
  // An empty selection at the end of the text makes EM_REPLACESEL append instead of overwriting.
  const int end = ::GetWindowTextLengthW(report);
  ::SendMessageW(report, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
  ::SendMessageW(report, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

// The text is stored even when the window is closed or shows a refusal; ShowStatus decides what is
// seen.
void ProgressWindow::FolderChanged(const std::string& text) {
  folder_text_ = DisplayText(text);
  if (window_ != nullptr) ShowStatus();
}

void ProgressWindow::StepChanged(const std::string& text) {
  step_text_ = DisplayText(text);
  if (window_ != nullptr) ShowStatus();
}

// Switches the window from progress to its end: button text, status line, layout, height, then
// focus. It is reached from RunFinished, or from FormActivate after a failure that showed no end.
void ProgressWindow::ShowEnd(const std::string& end_text, bool red) {
  if (window_ == nullptr) return;
  end_red_ = red;
  const HWND close = Item(kBtSchliessen);
  SetText(close, CloseButtonText(end_text, red));
  step_text_.clear();
  ShowStatus();
  // A report stays in view, the buttons go below it; otherwise they take the notice's place.
  if (!report_shown_) ::ShowWindow(Item(kPanel1), SW_HIDE);
  // The restore button is offered only after an end with problems, and LayOutEnd has to know it to
  // work out the places and the new height.
  const bool restore = red && OffersRestore();
  const EndLayout end = LayOutEnd(layout_, red, restore, report_shown_, dpi_);
  Place(close, end.close);
  if (restore) {
    Place(Item(kBtRuecksicherung), end.restore);
    ::ShowWindow(Item(kBtRuecksicherung), SW_SHOW);
  }
  Place(Item(kStatus), end.status);
  SetClientHeight(end.height);
  // From here on Enter reaches the close button (DM_GETDEFID and IDOK in Handle), and WM_CLOSE no
  // longer holds back a failed run.
  end_shown_ = true;
  ::ShowWindow(close, SW_SHOW);
  ::SetWindowPos(close, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Enter closes the window, as a click on the button does.
  ::SetFocus(close);
  ::SetForegroundWindow(window_);
  ::InvalidateRect(close, nullptr, TRUE);
}

void ProgressWindow::SetClientHeight(int height) {
  RECT outer{0, 0, layout_.width, height};
  ::AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  ::SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

bool ProgressWindow::OffersRestore() const {
  // An update (not a check-only run) that changed tables; the backup it made at its start is
  // what the restore puts back.
  return !form_.lPreise && !form_.restore && !form_.check_only;
}

LRESULT CALLBACK ProgressWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  // Null once the WM_CLOSE case or the destructor has cleared it; the remaining messages then get
  // the default handling.
  auto* self = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT ProgressWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // IsDialogMessage asks this when Enter is pressed. Before the end there is no default button,
    // so Enter arrives as IDOK, which the WM_COMMAND case ignores until end_shown_ is set.
    case DM_GETDEFID:
      return end_shown_ ? MAKELRESULT(kBtSchliessen, DC_HASDEFID) : 0;
    case WM_COMMAND:
      if (HIWORD(wparam) != BN_CLICKED) break;
      if (LOWORD(wparam) == kBtSchliessen || (LOWORD(wparam) == IDOK && end_shown_)) {
        Close();
        return 0;
      }
      if (LOWORD(wparam) == kBtRuecksicherung) {
        // The choice is kept in the object, so RestoreRequested can still be asked after the
        // window is gone.
        restore_requested_ = true;
        Close();
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
      // Read-only edit fields send this message too, so the notice is picked out by its handle.
      // The brush returned stays owned by this object.
      if (reinterpret_cast<HWND>(lparam) == Item(kPanel1)) {
        const HDC dc = reinterpret_cast<HDC>(wparam);
        ::SetTextColor(dc, RGB(0xff, 0xff, 0xff));
        ::SetBkColor(dc, kRed);
        return reinterpret_cast<LRESULT>(notice_brush_);
      }
      break;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item.CtlID != kBtSchliessen) break;
      PaintButton(item, end_red_ ? kEndRed : ::GetSysColor(COLOR_BTNTEXT),
                  end_red_ ? end_font_ : font_, true);
      return TRUE;
    }
    case WM_TIMER:
      // A window timer repeats until it is killed, and the refusal has to be taken back only once.
      if (wparam == kRefusalTimer) {
        ::KillTimer(window_, kRefusalTimer);
        refusal_shown_ = false;
        ShowStatus();
        return 0;
      }
      break;
    case WM_CLOSE:
      // FormClose: refused while the run goes on; otherwise the window goes.
      if (fortschritt_->Running() || (fortschritt_->Failed() && !end_shown_)) {
        RefuseCloseDuringRun();
        return 0;
      }
      {
        // The handle is kept locally because window_ is cleared before the window is destroyed.
        // With the stored pointer cleared as well, no message of the destruction reaches Handle,
        // and the destructor will not destroy the window a second time.
        const HWND window = window_;
        const HWND owner = ::GetWindow(window, GW_OWNER);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        // The owner is brought to the front while this window still exists, so the system does not
        // have to pick the next active window itself.
        if (owner != nullptr) ::SetForegroundWindow(owner);
        ::DestroyWindow(window);
      }
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace win32
