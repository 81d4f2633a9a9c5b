#include "app/gui/gui_front_end.h"

#include <QApplication>

#include "app/gui/german.h"
#include "app/gui/main_window.h"
#include "app/gui/qt_dialogs.h"
#include "run/exit_status.h"

int RunGui(int& argc, char** argv, const StartOptions& options, const std::string& program_dir) {
  QApplication application(argc, argv);
  // The start operation ends the program when it closes the main window after its last run,
  // not the last window that happens to be closed.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallGermanTranslation(application);
  QtDialogs dialogs;
  MainWindow window(dialogs, program_dir, options);
  if (!window.FormCreate()) return kExitNothingRan;
  window.show();
  QApplication::exec();
  return ExitStatus(window.controller());
}
