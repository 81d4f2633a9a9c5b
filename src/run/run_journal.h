// The journal of one structure update: the file "vlup-journal.txt" in the main data folder of
// the installation. It exists from before the first change of the run until the run as a whole
// is over, and is locked while the run works. A journal found unlocked was left by a run that
// was interrupted (killed, power cut, a failure that ended the walk): the next run takes it
// over and finishes that run, under the same run id, with the same backup generation.
//
// Format: UTF-8 text, one item per line, fields separated by one tab, a path always last:
//
//   Line                                   Meaning
//   VLUP-LAUF<TAB>1                        format and version; always the first line
//   Lauf<TAB>ID<TAB>S                      the run id (also the name of its backup generation,
//                                          "2026-12-18_10-47-03") and its start, S seconds
//                                          since 1970
//   Optionen<TAB>TEXT                      the options of the run that began it
//   Fortsetzung<TAB>S<TAB>TEXT             a later run took the journal over at S, with its
//                                          options
//   Sicherung<TAB>NAME                     the run's backup generation: the folder NAME in
//                                          the backup folder (see files/backup_generations.h)
//   Ordner<TAB>STATE<TAB>PATH              a data folder (main, client, or a branch) reached:
//                                          Sicherung  its backup begins (no table changed yet)
//                                          Tabellen   its backup is over; tables change now
//                                          fertig     every table of it was treated
//   Tabelle<TAB>STATE<TAB>STEM<TAB>OLD     one table rebuilt, named by its stem and the
//                                          old-copy folder OLD that holds its old copies:
//                                          alt     old copies made; the live table is still
//                                                  the original (the shop's work included)
//                                          neu     its records are in the new table, which may
//                                                  be put in place from here on
//                                          fertig  the new table is in place
//
// The first three lines are written under "vlup-journal.txt.tmp", flushed and renamed, so the
// journal is there whole or not at all. Every later line is appended and flushed before the
// step it announces. A power cut may tear the last line: a line without its line break, or one
// that cannot be read, is ignored, as is everything after it. The latest line of a folder or
// table counts.
//
// What a run after an interruption does with it: a folder whose state is Tabellen or fertig is
// not backed up again (its backup in the generation is the state before the interrupted run);
// a table whose state is neu or fertig may already be the new one, so its old copies are that
// table's only original and are never deleted or overwritten; a table in state alt is still
// the original, so its old copies are made afresh from it, the shop's work included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/file.h"

inline constexpr const char* kRunJournalName = "vlup-journal.txt";

class RunJournal {
 public:
  enum class Found {
    None,         // no journal: a new run begins
    Interrupted,  // an earlier run was interrupted: this run finishes it
    Running,      // another run holds the journal now; nothing was taken
  };
  enum class FolderState { None, Backup, Tables, Done };
  enum class TableState { None, OldCopied, Built, Done };

  RunJournal() = default;
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;

  // Looks for a journal in `folder` and takes it over, or begins a new one at `now` (seconds
  // since 1970). `ok()` is false when the journal cannot be written (the German reason in
  // `failure()`); the run must then not change anything.
  Found Begin(const std::string& folder, const std::string& options, int64_t now);
  bool ok() const { return ok_; }
  const std::string& failure() const { return failure_; }
  bool active() const { return file_.IsOpen(); }

  // The run id, which also names the run's backup generation; the start of the run.
  const std::string& id() const { return id_; }
  int64_t started() const { return started_; }

  // The backup generation of the run; empty until the first backup chose it.
  const std::string& generation() const { return generation_; }
  void SetGeneration(const std::string& name);

  // What the interrupted run left (FolderState::None / TableState::None without one).
  FolderState InterruptedFolder(const std::string& folder) const;
  TableState InterruptedTable(const std::string& old_folder, const std::string& stem) const;

  // Records a step before it is taken. Does nothing when the journal is not active. A line
  // that cannot be written turns ok() false.
  void SetFolder(const std::string& folder, FolderState state);
  void SetTable(const std::string& old_folder, const std::string& stem, TableState state);

  // The table last recorded neu has been put in place (its component was closed): it is
  // recorded fertig. Nothing when no table is waiting.
  void PendingTableInPlace();

  // The run is over: the journal goes (the removal made durable).
  void Finish();

  // A restore that put every folder back undid the interrupted run: its journal in `folder`
  // goes, so that the next update begins a run of its own with a fresh backup. True when there
  // was one (and no run holds it).
  static bool Abandon(const std::string& folder);

  // The run id for a start at `seconds`: its local time, "2026-12-18_10-47-03".
  static std::string IdFor(int64_t seconds);

 private:
  bool Append(const std::string& line);
  // Reads the lines of an earlier run; answers where its last good line ends.
  size_t Load(const std::string& text);

  platform::File file_;
  std::string folder_;
  std::string path_;
  uint64_t size_ = 0;
  std::string id_;
  std::string generation_;
  int64_t started_ = 0;
  bool ok_ = false;
  std::string failure_;
  std::string pending_old_folder_, pending_stem_;  // the table recorded neu, not yet fertig
  std::map<std::string, FolderState> folders_;     // by folded path, as the earlier run left them
  std::map<std::string, TableState> tables_;       // by folded "OLD<TAB>STEM"
};
