// The marker of a run that works on a data folder: the file "vlup-lauf.txt" in the folder,
// locked while the run works there and removed when the folder's update ends cleanly.
//
// A marker that is found unlocked was left by a run that was interrupted (killed, power cut)
// or that ended the folder's update early; which of its backups and old copies the next run
// keeps is the run journal's to say (run/run_journal.h), since a folder that run had finished
// has no marker any more. A marker that is locked belongs to a run still at work on the folder.
//
// A restore ("Rücksicherung") holds the same marker while it puts tables back. A restore that
// was interrupted leaves the folder with some tables from the backup and others not: an update
// must not start there (its backup would take that mix for the state to keep), only the
// restore again, which finishes the job.
//
// Content (UTF-8 text, two lines): "Beginn <seconds since 1970>" and "Phase Sicherung",
// "Phase Tabellen" or "Phase Ruecksicherung", padded with spaces to 64 bytes. Each phase change
// writes it over the last one in one write and flushes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.h"

namespace files {

inline constexpr const char* kRunMarkerName = "vlup-lauf.txt";

class RunMarker {
 public:
  enum class Found {
    None,                // no marker: the last run on this folder ended cleanly
    Interrupted,         // an earlier run stopped after it had begun changing tables
    Running,             // another run holds the marker now; nothing was taken
    InterruptedRestore,  // a restore stopped half way; an update leaves the marker as it is
  };
  enum class Purpose { Update, Restore };

  // Looks for a marker in `folder`, then takes it over (creates and locks it, phase
  // Sicherung). A marker of a run interrupted during its backup counts as None: the tables were
  // not yet touched. Answers what was found; false in `ok` when the marker cannot be written
  // (the reason in `failure`).
  // An update that finds an interrupted restore takes nothing (the marker stays as it is, for
  // the restore to be run again); a restore takes over every marker that is not Running.
  Found Take(const std::string& folder, Purpose purpose = Purpose::Update);
  bool ok() const { return ok_; }
  const std::string& failure() const { return failure_; }

  // When Take found an interrupted run: the start of that run (seconds since 1970). Files in
  // the backup and old-copy folders written at or after it were made by that run.
  std::optional<int64_t> interrupted_since() const { return interrupted_since_; }

  // The backup is done; tables change from here on.
  void EnterTablePhase();
  // A restore begins to put tables back.
  void EnterRestorePhase();
  // The folder's update ended cleanly: the marker goes.
  void Remove();

 private:
  bool Write(const std::string& phase);

  platform::File file_;
  std::string path_;
  int64_t start_ = 0;
  bool ok_ = false;
  std::string failure_;
  std::optional<int64_t> interrupted_since_;
};

}  // namespace files
