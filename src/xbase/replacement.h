// Crash-safe replacement of a table's whole file set (data, memo, index, long names) by a new
// version written under temporary names: creating a table over an existing one, packing.
// The rules a crash relies on are written down at the top of replacement.cpp.
//
// While a replacement is pending, it holds an exclusive lock on the old data file (when there
// is one) and on the new data file, so that no other component or program opens the table in
// between: they get ErrorKind::InUse.
#pragma once

#include <array>
#include <string>

#include "platform/file.h"
#include "xbase/table_files.h"

namespace xbase {

// Steps of Commit, reported to the crash-test hook.
enum class ReplacementStep {
  NewFilesWritten,  // reported by the writer when the new files are complete, before Commit
  JournalWritten,   // the journal is in place: from here on the new version wins
  FirstFileRenamed,
  CompanionsInPlace,  // a table new to its folder: every file but the data file is in place
  AllFilesApplied,
  JournalRemoved,
};

// For crash tests only: called at each step (the test kills its process there). Not
// thread-safe; set it before tables are used.
using ReplacementStepHook = void (*)(ReplacementStep);
void SetReplacementStepHook(ReplacementStepHook hook);
void ReportReplacementStep(ReplacementStep step);

class Replacement {
 public:
  enum class Action { Keep, Replace, Remove };

  explicit Replacement(const TableFiles& files);
  ~Replacement();  // releases the locks; files left behind are cleaned up by the next open
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  const TableFiles& files() const { return files_; }

  // Takes the exclusive lock on the existing data file (InUse when someone has it open).
  void LockOldTable();
  // Keeps a lock that the caller holds on the old data file already (exclusive open).
  void AdoptOldTableLock(platform::File locked);

  // Creates the new file of `kind` under its temporary name (".new"), marks it Replace and
  // answers it open for writing. The new data file must be created first: it is locked at once.
  platform::File CreateNewFile(FileKind kind);
  // The temporary name of the new file of `kind`.
  std::string NewPath(FileKind kind) const { return files_.TempPath(kind, ".new"); }
  void SetAction(FileKind kind, Action action) { actions_[static_cast<size_t>(kind)] = action; }
  Action action(FileKind kind) const { return actions_[static_cast<size_t>(kind)]; }
  // Moves the lock of the new data file to `locked` (a file that is about to be renamed onto
  // the new data file's name, see PackWriter::HandOver).
  void ReplaceNewDataLock(platform::File locked);

  // Puts the new files in place of the old ones (journal, renames, clean-up) and releases the
  // locks. Error(Io) before the journal is written leaves everything as it was (the
  // replacement stays pending); after it, the next open finishes the job. A table new to its
  // folder (no file of its set there yet) has no old version to protect: its files are put in
  // place by rename without a journal, the data file last (rule 7 in replacement.cpp).
  void Commit();
  // Removes the new files and releases the locks; the old table stays as it was.
  void Discard();
  // True once Commit has passed its commit point (the journal written, or for a table new to
  // its folder the data file in place): the new version is the table from then on, even when
  // Commit failed afterwards.
  bool journal_written() const { return journal_written_; }

  // Run before a table is opened or created: finishes a replacement whose journal was written
  // before a crash, or removes the temporary files of one that was not. InUse while another
  // component or program holds a pending replacement of this table.
  static void Recover(const TableFiles& files);

 private:
  void ReleaseLocks();
  bool NewToFolder() const;
  void CommitNewTable();

  TableFiles files_;
  std::array<Action, 4> actions_{Action::Keep, Action::Keep, Action::Keep, Action::Keep};
  platform::File old_lock_;
  platform::File new_lock_;
  bool journal_written_ = false;
};

}  // namespace xbase
