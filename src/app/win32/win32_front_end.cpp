#include "app/win32/win32_front_end.h"

#include <windows.h>

#include <commctrl.h>

#include "app/win32/main_window.h"
#include "app/win32/message_boxes.h"
#include "app/win32/message_loop.h"
#include "run/exit_status.h"

int RunWindows(const StartOptions& options, const std::string& program_dir) {
  // Started by a double click, the program got a console window of its own: the windows
  // need none. A console that the program shares (a command prompt) stays.
  DWORD processes[2] = {};
  if (::GetConsoleProcessList(processes, 2) == 1) ::FreeConsole();
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS |
                   ICC_BAR_CLASSES | ICC_USEREX_CLASSES;
  ::InitCommonControlsEx(&controls);
  win32::MessageBoxes dialogs;
  win32::MainWindow window(dialogs, program_dir, options);
  if (!window.FormCreate()) return kExitNothingRan;
  window.Show();
  win32::RunUntil([&window] { return window.MainWindowClosed(); }, false);
  return ExitStatus(window.controller());
}
