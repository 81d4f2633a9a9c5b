// The events of the main window: creation (the table engine gets its character order),
// first showing (where the installation lies, the default paths, the command-line start),
// the folder list, and the two start buttons with the start question.
//
// The front end owns the window, the TUpdateform, the folder list and this controller, and
// routes its events here; the controller reaches back through MainWindowHost.
#pragma once

#include <functional>
#include <string>

#include "run/folder_list.h"
#include "run/main_window_host.h"
#include "run/start_options.h"
#include "run/updateform.h"

class MainWindowController {
 public:
  MainWindowController(TUpdateform& form, FolderList& UpDir, MainWindowHost& host);

  // How the table engine is set up at creation; ApplyCollation unless replaced (tests).
  void SetEngineSetUp(std::function<void()> set_up) { set_up_engine_ = std::move(set_up); }

  // FormCreate: sets up the table engine before any table is opened. Answers false after a
  // message when that fails. Every start is refused until the engine has been set up.
  bool FormCreate();

  // FormShow: PreparePaths, then the command line: with a data path that exists, "Update
  // starten" at once (the start question is still asked, unless answer_yes); with
  // options.restore the restore, also without a data path. The
  // check boxes and the backup path are taken from `options` before any start.
  void FormShow(const std::string& program_dir, const StartOptions& options);

  // The paths of a start: FillPaths when no data folder is named; with `data_path`, the
  // installation is still looked for (quietly: what is not found goes into start_note)
  // and ApplyCommandLinePath decides. Answers whether a start may follow.
  bool PreparePaths(const std::string& program_dir, const std::string& data_path);

  // Finds the installation from the update folder `program_dir` (the folder of the
  // updater's own file) or from the alias `veldra`, and fills edPath, edSichPath, UpDir and,
  // from the update folder only, the four branch folder fields, each spelled as on disk
  // (a folder that does not exist keeps the given letters). Answers false after a message
  // when the installation cannot be found or its data folder does not exist.
  bool FillPaths(const std::string& program_dir);
  // edPath := `path` (a relative path taken in the current folder, spelled as on disk), and
  // UpDir opens it. False after the message "Der Ordner … existiert nicht." when it does not
  // exist.
  bool ApplyCommandLinePath(const std::string& path);
  // Check boxes, backup path and check_only as the command line asks.
  void ApplyOptions(const StartOptions& options);

  // The folder list changed to another folder: edPath := that folder.
  void UpDirChange();
  // "Update starten" and "Glaspreise". Refused (nothing happens) while a start is going on.
  // Refused with a message when edPath is blank or names no existing folder; otherwise edPath
  // and edSichPath are taken as spelled on disk before the start question.
  void btStartClick();
  void btGPreiseClick();
  // "Rücksicherung starten": the same checks of the data path, then a progress window whose
  // run puts the backup of every data folder back (update/restore_run.h). The run shows what
  // it would restore and asks before it changes anything; no start question. Refused while a
  // start is going on.
  void btRuecksicherungClick();

  // --ja: the start question is not asked and counts as Yes.
  void SetAnswerYes(bool yes) { answer_yes_ = yes; }

  bool StartInProgress() const { return busy_; }
  bool StartupFailed() const { return startup_failed_; }
  int RunsFinished() const { return runs_finished_; }
  int RunsFailed() const { return runs_failed_; }
  // Runs that went through but left tables not updated (skipped, failed, not reached).
  int RunsWithProblems() const { return runs_with_problems_; }

 private:
  void StartUpdateRun();
  void StartPriceRun();
  void StartRestoreRun();
  // The restore's run (it asks its own question); the main window stays open.
  void RestoreRun();
  // The price list question and, on Yes, its run; false when the start was refused.
  bool PriceRun();
  bool CannotStart();
  int AskStartQuestion();
  void ShowProgressWindow();
  bool SetUpDir(const std::string& folder);
  void StartupFailure(const std::string& text);

  TUpdateform& form_;
  FolderList& UpDir_;
  MainWindowHost& host_;
  std::function<void()> set_up_engine_;
  bool engine_ready_ = false;
  bool startup_failed_ = false;
  bool quiet_ = false;  // start-up failures become a protocol note instead of a message
  bool answer_yes_ = false;
  bool busy_ = false;
  int runs_finished_ = 0;
  int runs_failed_ = 0;
  int runs_with_problems_ = 0;
};
