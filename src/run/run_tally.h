// What became of every table of a run, per data folder, so that the end of a run tells the
// truth: a run that left a table behind (skipped, failed, or not reached because the walk
// ended) says so in its end text, in the protocol and in its exit status.
//
// The structure update reports each table's result here as it decides it; a table whose
// rebuild was announced (Expect) counts as done only when nothing reported it failed before
// the next table or the end of its folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

class RunTally {
 public:
  enum class Result {
    Unchanged,     // the table already had its structure
    Rebuilt,       // rebuilt under the new structure, records moved
    IndexRebuilt,  // its tags were built anew
    Created,       // it did not exist and was created
    Skipped,       // not touched: in use, damaged, refused, no complete backup
    Failed,        // an attempt to update it failed; the old table stays
    NotReached,    // the walk ended before it
    Restored,      // a restore put it back from the backup (its former files went to alt)
  };
  // What the run does with the tables, for its end text.
  enum class Kind { Update, Restore };

  struct Entry {
    std::string folder;
    std::string table;
    Result result;
    std::string reason;  // why, for the results that leave a table behind
    // What had to be repaired on the way (damaged data file, memo, index or long names, values
    // cut); empty when nothing. A repaired table is done, but the end of the run names it.
    std::vector<std::string> repairs;
  };

  void SetKind(Kind kind) { kind_ = kind; }
  // A run that changed nothing on purpose (a check-only run, a restore the user declined)
  // ends with this text instead.
  void SetEndText(std::string text) { end_text_ = std::move(text); }

  // The data folder whose tables follow.
  void EnterFolder(const std::string& folder);
  // The result of `table` in the current folder.
  void Record(const std::string& table, Result result, const std::string& reason = {});
  // `table` is about to be rebuilt, created or re-indexed: it counts with `result` when its
  // handling ends without a failure reported for it.
  void Expect(const std::string& table, Result result);
  // The table announced by Expect failed (Record of a failure for it does the same). Answers
  // false when no table was announced.
  bool FailExpected(const std::string& reason);
  // Ends the handling of the announced table: it counts as expected unless it failed.
  void Settle();
  // The announced table needed a repair (`what`, for the protocol and the end text). Answers
  // false when no table was announced.
  bool NoteRepair(const std::string& what);

  // Whether `table` has a result already (announced or recorded).
  bool Recorded(const std::string& table) const;

  int Count(Result result) const;
  // Tables that were skipped, failed or not reached.
  int Problems() const;
  const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<Entry> ProblemEntries() const;
  // Tables that were updated but needed a repair.
  int Repaired() const;
  std::vector<Entry> RepairedEntries() const;

  // The end text of the run: "Programmupdate beendet." or, with problems, the German text
  // that says how many tables were not updated; repaired tables are counted in it too. For a
  // restore "Rücksicherung beendet." or how many tables were not restored.
  std::string EndText() const;
  // One protocol line that sums the tally: the count of each result that occurred.
  std::string SummaryLine() const;
  // "nicht erreicht", "fehlgeschlagen", ... for a protocol or terminal line.
  static const char* Describe(Result result);

 private:
  Kind kind_ = Kind::Update;
  std::string end_text_;
  std::string folder_;
  std::vector<Entry> entries_;
  bool expecting_ = false;
  Entry expected_;
};
