// What both windows do with their controls: create them, their texts as UTF-8, their fonts
// scaled to the screen, and the painting of the buttons with a coloured caption.
#pragma once

#include <windows.h>

#include <string>

#include "app/win32/layout.h"

namespace win32 {

std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

// Registers a top-level window class of the program by `name` (the button face as background,
// the program's icon); false when the system refuses it.
bool RegisterWindowClass(const wchar_t* name);

// The dots per inch of the screen (the program is marked DPI aware in its manifest).
int ScreenDpi();

// A child control of `parent` with `id`, visible unless `style` says otherwise.
HWND MakeControl(HWND parent, const wchar_t* window_class, const std::string& text, DWORD style,
                 int id, DWORD ex_style = 0);

std::string TextOf(HWND control);
// Sets the text only when it differs (no flicker, no change notification for nothing).
void SetText(HWND control, const std::string& text);

void Place(HWND control, const Box& box);

// The font of the system's messages at `points` (0: its own size), bold or not.
HFONT MakeFont(int points, bool bold, int dpi);

// Paints an owner-drawn push button: frame (pressed or not), the default button's dark
// frame, the caption centred on one or more lines in `colour` and `font`, the focus mark.
void PaintButton(const DRAWITEMSTRUCT& item, COLORREF colour, HFONT font, bool is_default);

}  // namespace win32
