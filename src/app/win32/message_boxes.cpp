#include "app/win32/message_boxes.h"

#include <windows.h>

#include "app/win32/controls.h"
#include "run/display_text.h"

namespace win32 {

namespace {

// The box of this thread being opened, renamed on its activation (a CBT hook sees it before
// it is drawn).
thread_local HHOOK german_hook = nullptr;

LRESULT CALLBACK GermanButtons(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE) {
    const HWND box = reinterpret_cast<HWND>(wparam);
    wchar_t name[16] = {};
    ::GetClassNameW(box, name, 16);
    if (std::wstring(name) == L"#32770") {
      const struct {
        int id;
        const wchar_t* text;
      } buttons[] = {{IDYES, L"Ja"}, {IDNO, L"Nein"}, {IDOK, L"OK"}};
      for (const auto& button : buttons) {
        if (const HWND control = ::GetDlgItem(box, button.id)) {
          ::SetWindowTextW(control, button.text);
        }
      }
    }
  }
  return ::CallNextHookEx(german_hook, code, wparam, lparam);
}

// The box over the window the user works in (the progress window during a run).
int Show(const std::string& caption, const std::string& text, UINT type) {
  const HWND owner = ::GetActiveWindow();
  // A box opened while another is open (from a timer of its loop) has a hook of its own.
  const HHOOK outer = german_hook;
  german_hook = ::SetWindowsHookExW(WH_CBT, GermanButtons, nullptr, ::GetCurrentThreadId());
  const int answer = ::MessageBoxW(owner, Wide(DisplayText(text)).c_str(),
                                   Wide(DisplayText(caption)).c_str(), type | MB_SETFOREGROUND);
  if (german_hook != nullptr) ::UnhookWindowsHookEx(german_hook);
  german_hook = outer;
  return answer;
}

}  // namespace

void MessageBoxes::Meldung(const std::string& caption, const std::string& text) {
  Show(caption, text, MB_OK | MB_ICONWARNING);
}

int MessageBoxes::Abfrage(const std::string& caption, const std::string& text) {
  return Show(caption, text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON1) == IDYES ? platform::kIdYes
                                                                                 : platform::kIdNo;
}

int MessageBoxes::AskDefaultNo(const std::string& caption, const std::string& text) {
  return Show(caption, text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES ? platform::kIdYes
                                                                                 : platform::kIdNo;
}

void MessageBoxes::ShowException(const std::string& message) {
  Show("VLUp", message, MB_OK | MB_ICONERROR);
}

}  // namespace win32
