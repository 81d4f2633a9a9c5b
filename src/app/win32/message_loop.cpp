/*
 * Takes messages off the thread's queue, either all that wait now or until a condition holds, and
 * passes each to DispatchOne, where dialog key handling comes before normal dispatch.
 */
#include "app/win32/message_loop.h"

#include <commctrl.h>

#include <cwchar>

namespace win32 {

namespace {

bool IsTreeEnter(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
  wchar_t name[32] = {};
  ::GetClassNameW(message.hwnd, name, 32);
  return std::wcscmp(name, WC_TREEVIEWW) == 0;
}

}  // namespace

void DispatchOne(MSG& message) {
  if (!IsTreeEnter(message)) {
    const HWND root = message.hwnd != nullptr ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && ::IsDialogMessageW(root, &message)) return;
  }
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

bool ProcessPending() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    DispatchOne(message);
  }
  return true;
}

void RunUntil(const std::function<bool()>& done, bool nested) {
  MSG message;
  while (!done()) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // GetMessage has already removed the WM_QUIT, so it is posted again with its exit code;
      // otherwise the outer loop would never see it. After an error (-1) there is nothing to pass
      // on.
      if (got == 0 && nested) ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchOne(message);
  }
}

}  // namespace win32
