/*
 * Turns the program's UTF-8 text, boxes and point sizes into Win32 calls for both windows. Text
 * becomes UTF-16 only on its way into the system and comes back as UTF-8 from TextOf. A control is
 * created at a placeholder size and gets its real rectangle later through Place. A font from
 * MakeFont is a GDI object that the caller has to delete once no control uses it.
 */
#include "app/win32/controls.h"

#include <vector>

#include "platform/windows_system.h"

namespace win32 {

std::wstring Wide(const std::string& text) {
  return platform::windows::Wide(text);
}

std::string Narrow(const std::wstring& text) {
  return platform::windows::Narrow(text);
}

// The class starts with the default window procedure; the main window installs its own after
// creation. The background is a system colour index plus one, the form the system requires when a
// colour stands in place of a brush.
bool RegisterWindowClass(const wchar_t* name) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = name;
  window_class.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  return ::RegisterClassExW(&window_class) != 0;
}

int ScreenDpi() {
  const HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

HWND MakeControl(HWND parent, const wchar_t* window_class, const std::string& text, DWORD style,
                 int id, DWORD ex_style) {
  return ::CreateWindowExW(ex_style, window_class, Wide(text).c_str(), WS_CHILD | style, 0, 0, 10,
                           10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           ::GetModuleHandleW(nullptr), nullptr);
}

std::string TextOf(HWND control) {
  const int length = ::GetWindowTextLengthW(control);
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  // The reported length can exceed the real one, so the string is cut to the count actually
  // copied. The extra place in the buffer is for the closing null.
  const int got = ::GetWindowTextW(control, buffer.data(), length + 1);
  return Narrow(std::wstring(buffer.data(), static_cast<size_t>(got)));
}

void SetText(HWND control, const std::string& text) {
  if (TextOf(control) == text) return;
  ::SetWindowTextW(control, Wide(text).c_str());
}

void Place(HWND control, const Box& box) {
  ::MoveWindow(control, box.x, box.y, box.width, box.height, TRUE);
}

HFONT MakeFont(int points, bool bold, int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  LOGFONTW font{};
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    font = metrics.lfMessageFont;
  } else {
    font.lfHeight = -Scaled(12, dpi);
    font.lfCharSet = DEFAULT_CHARSET;
  }
  // A negative height means the character height without the leading: 8 points at 96 dots per inch
  // give 8 * 96 / 72, rounded to -11. With 0 points the message font keeps its size.
  if (points > 0) font.lfHeight = -::MulDiv(points, dpi, 72);
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfQuality = CLEARTYPE_QUALITY;
  return ::CreateFontIndirectW(&font);
}

void PaintButton(const DRAWITEMSTRUCT& item, COLORREF colour, HFONT font, bool is_default) {
  RECT frame = item.rcItem;
  const HDC dc = item.hDC;
  if (is_default) {
    ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::InflateRect(&frame, -1, -1);
  }
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  ::DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  const std::wstring text = Wide(TextOf(item.hwndItem));
  const HGDIOBJ old_font = ::SelectObject(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, (item.itemState & ODS_DISABLED) != 0 ? ::GetSysColor(COLOR_GRAYTEXT) : colour);
  RECT area = frame;
  ::InflateRect(&area, -6, -4);
  // Centred as a block: measured first, then drawn at the middle.
  RECT measured = area;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
  const int lines_height = measured.bottom - measured.top;
  // The spare height is halved: 40 pixels of area and 26 of text move the top down by 7. Text
  // taller than the area starts at its top, not above it.
  area.top += std::max(0L, ((area.bottom - area.top) - lines_height) / 2);
  if (pressed) ::OffsetRect(&area, 1, 1);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_CENTER | DT_WORDBREAK);
  ::SelectObject(dc, old_font);
  if ((item.itemState & ODS_FOCUS) != 0) {
    RECT focus = frame;
    ::InflateRect(&focus, -4, -4);
    ::DrawFocusRect(dc, &focus);
  }
}

}  // namespace win32
