// A main window without a window, for the tests of the start-up and the start operations:
// a progress window is only counted (the run itself is tested on its own), and what the
// start operations did is kept.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "run/folder_list.h"
#include "run/main_window_host.h"
#include "run/updateform.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"

namespace testing_support {

class FakeMainWindow : public MainWindowHost {
 public:
  explicit FakeMainWindow(TUpdateform& form) : form_(form) {}

  // What a progress window saw when its run began.
  struct RunRecord {
    bool lPreise = false;
    bool lOld = false;
    std::string edPath;
    int close_calls_before = 0;  // the main window must still be open
    bool restore = false;
  };

  RunOutcome ShowProgressWindow() override {
    runs.push_back({form_.lPreise, form_.lOld, form_.edPath, close_calls, form_.restore});
    if (during_run) during_run();
    return outcome;
  }
  bool RestoreAskedAtEnd() override {
    // Asked at the end of the update runs only, as the window offers it.
    return restore_at_end && !form_.restore && !form_.lPreise;
  }
  void CloseMainWindow() override { ++close_calls; }
  void FocusEdPath() override { ++focus_calls; }
  void ControlsChanged() override { ++controls_changed; }

  // How the runs end.
  RunOutcome outcome = RunOutcome::Finished;
  // Called inside ShowProgressWindow, while the start operation is still going on (a click
  // that arrives during the run).
  std::function<void()> during_run;
  // Whether the user chooses the restore at the end of an update.
  bool restore_at_end = false;

  std::vector<RunRecord> runs;
  int close_calls = 0;
  int focus_calls = 0;
  int controls_changed = 0;

 private:
  TUpdateform& form_;
};

// A folder list that keeps the folder as text and counts the folders it was set to.
class RecordingFolderList : public PlainFolderList {
 public:
  bool SetDirectory(const std::string& folder) override {
    requested.push_back(folder);
    return PlainFolderList::SetDirectory(folder);
  }
  std::vector<std::string> requested;
};

}  // namespace testing_support
