// The message loop of the windows, and the nested ones: while a run goes on (the progress
// calls of TFortschritt), while a run's end waits for the user, and the program's own.
#pragma once

#include <windows.h>

#include <functional>

namespace win32 {

// One message to its window; keys that move between controls or press the default button
// (Tab, Enter, Esc) are handled as in a dialog first, except Enter in a folder tree, which
// opens the folder.
void DispatchOne(MSG& message);

// Handles every message waiting now (PeekMessage), without waiting for more. A WM_QUIT among
// them is posted again for the loop that owns it; answers false then.
bool ProcessPending();

// Waits for messages and handles them until `done()` answers true or WM_QUIT arrives (which
// is posted again when this is a nested loop, `nested`).
void RunUntil(const std::function<bool()>& done, bool nested);

}  // namespace win32
