// RunContext: what every step of one run works with, handed down explicitly. It holds the
// run's protocol, tally and journal, the main window (options, flags, dialogs) and the
// progress view, the folders of the data folder in hand, the backup state and the table
// environment. It holds no table and no step's working state: each layer takes what it
// needs as parameters and returns what it produces.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/progress_view.h"
#include "run/progress_bar.h"
#include "run/protocol.h"
#include "run/run_journal.h"
#include "run/run_tally.h"
#include "run/updateform.h"
#include "xbase/environment.h"

class RunContext {
 public:
  RunContext(TUpdateform& form, platform::ProgressView& view);
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  // ---- Telling what happened ----
  // Shows a message through the main window and records it in the protocol; every message
  // of a run goes through here so that the protocol holds every message shown.
  void Meldung(const std::string& cCaption, const std::string& cText);
  // Appends one line to the protocol (struprot.txt, see run/protocol.h). A protocol that
  // cannot be written is reported once and does not stop the run.
  void Log(const std::string& text);

  // ---- Display state (forwarded to the ProgressView) ----
  void SetEdDatei(const std::string& text);
  void SetEdRecNo(const std::string& text);
  void SetEdCount(const std::string& text);
  // The data folder being worked on, and the step beside the top line (see ProgressView).
  void SetFolder(const std::string& text);
  void SetStep(const std::string& text);
  // DatPBar at `done` of `total` within the part [from, to] of a range of kStepBar, then
  // pending messages processed: the moving bar of a long step (tag build, large copy).
  static constexpr int kStepBar = 1000;
  void StepProgress(uint64_t done, uint64_t total, int from, int to);
  // Lets the platform process pending messages (throttled to what a person can see).
  void ProcessMessages();
  ProgressBar DatPBar;
  ProgressBar GesPBar;
  platform::ProgressView& view() { return view_; }

  // A folder path without its trailing separator.
  static std::string NormPfad(const std::string& cPfad);

  // ---- The run's records ----
  Protocol protocol;
  // What became of every table of the run (the end text and exit status come from it).
  RunTally tally;
  // The journal of a structure update (see run/run_journal.h): what an interrupted run left,
  // and each step of this one. Not active in a check, price or restore run.
  RunJournal journal;
  // Whether the old copy `cDatei` (a path in an old-copy folder) belongs to a table that the
  // interrupted run may have put in place already: then it is that table's only original.
  bool OldCopyOfReplacedTable(const std::string& cDatei) const;

  // ---- Folders ----
  // The data folder in hand, its old-copy folder, the folder of its client list and its
  // backup folder.
  std::string cPath, cOldPath, cMandPath, cSichPath;
  // The update folder: the folder of the updater's own program file, with a trailing
  // separator. Set from the program's location; tests point it at a release folder.
  std::string cUpdatePath;

  // ---- Backups ----
  // Backup copies of the data folder in hand that could not be made (file and reason).
  struct BackupFailure {
    std::string file;
    std::string reason;
  };
  std::vector<BackupFailure> backup_failures;
  // The backup folder given in the main window, and the generation in it that this run
  // writes (a restore: reads; empty for a backup directly in that folder).
  std::string backup_root, backup_generation;
  // The newest complete generation before this run (empty when there is none), and in it the
  // backup of the data folder in hand, which the walk sets beside cSichPath: files that did not
  // change since are linked from there.
  std::string previous_generation, previous_backup;
  // The backup files of the data folder in hand that were linked from the previous backup, by
  // name, with the size and CRC-32 read while they were compared: the manifest takes them
  // without reading the files again.
  std::map<std::string, std::pair<uint64_t, uint32_t>> linked_backups;

  // ---- Hooks for tests ----
  // Called after each migrated record with the number moved so far (tests end the process
  // there to show that an interrupted rebuild loses nothing).
  std::function<void(uint32_t nMoved)> on_record_migrated;
  // Called at every ProcessMessages, before the repaint throttle: one call per deployed file,
  // backup and old copy, table and record, the same number in every run over the same
  // installation, so that a test can end the process at a chosen step of a whole run.
  std::function<void()> on_process_messages;

  // The tables of the run: the table components share it; its build_progress moves DatPBar.
  xbase::Environment TableEnv;

  // The main window: options, flags and the dialogs.
  TUpdateform& Updateform;

 private:
  platform::ProgressView& view_;
  int64_t last_process_messages_ms_ = 0;
  std::string step_;
};
