// What the start operations need from the front end that shows the main window (the Qt
// window, the console, tests).
#pragma once

enum class RunOutcome {
  Finished,              // the run went through to its end (the close button is shown)
  FinishedWithProblems,  // it went through, but tables were skipped, failed or not reached
  EndedByFailure,        // a failure that no step catches ended the run early
  NotStarted,            // the run asked before it changed anything, and the answer was No
};

class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;
  // Creates a new progress window (a new TFortschritt on the main window's TUpdateform),
  // makes it the newest one and shows it; its first activation carries out the run. Returns
  // once the run is over and its end was shown (a window waits until the user closed it).
  virtual RunOutcome ShowProgressWindow() = 0;
  // Whether the user chose, at the end of the last run, to restore the backup (the end of an
  // update with problems offers it) rather than just closing the end.
  virtual bool RestoreAskedAtEnd() = 0;
  // Closes the main window after the last run of a start: the program ends once the current
  // event has been handled.
  virtual void CloseMainWindow() = 0;
  // Moves the input focus to edPath.
  virtual void FocusEdPath() = 0;
  // The paths or options of TUpdateform were changed by the program: show them.
  virtual void ControlsChanged() = 0;
};
