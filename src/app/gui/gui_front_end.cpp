#include "app/gui/gui_front_end.h"

#include <QApplication>

#include "app/gui/main_window.h"
#include "app/gui/qt_dialogs.h"
#include "run/exit_status.h"

int RunGui(int& argc, char** argv, const StartOptions& options, const std::string& program_dir) {
  QApplication application(argc, argv);
  // The main window ends the program, not the last window: the progress window stays open
  // after the run until the program ends.
  QApplication::setQuitOnLastWindowClosed(false);
  QtDialogs dialogs;
  MainWindow window(dialogs, program_dir, options);
  if (!window.FormCreate()) return kExitNothingRan;
  window.show();
  QApplication::exec();
  return ExitStatus(window.controller());
}
