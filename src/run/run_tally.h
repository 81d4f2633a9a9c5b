// What became of every table of a run, per data folder, so that the end of a run tells the
// truth: a run that left a table behind (skipped, failed, or not reached because the walk
// ended) or lost values on the way says so in its end text, in the protocol and in its exit
// status.
//
// The structure update reports each table's result here as it decides it; a table whose
// rebuild was announced (Expect) counts as done only when nothing reported it failed before
// the next table or the end of its folder.
//
// Each table counts once, however often the run meets it: the settings table of a branch
// folder is compared once for each name the table list requests it by, and again from every
// client folder, yet it is one table. A later result replaces an earlier one, except that
// "unchanged" keeps what an earlier pass did to it.
#pragma once

#include <cstdint>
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
  // What an entry stands for, for the counts of the end text.
  enum class Unit {
    Table,     // a table of a data or branch folder, or a supplier's price list file
    Folder,    // a whole data folder (a client refused or not reached, a run refused)
    Supplier,  // all price lists of one lens supplier
  };

  struct Entry {
    std::string folder;
    std::string table;
    Result result;
    std::string reason;  // why, for the results that leave a table behind
    // What had to be repaired on the way (damaged data file, memo, index or long names); empty
    // when nothing. A repaired table is done, but the end of the run names it.
    std::vector<std::string> repairs;
    Unit unit = Unit::Table;
    // Values the table lost on the way (blanked by a conversion that failed, cut by a narrower
    // field): how many, and what, for the protocol.
    uint32_t lost_values = 0;
    std::vector<std::string> losses;
  };

  void SetKind(Kind kind) { kind_ = kind; }
  // A run that did not do its work ends with this text instead: one that changed nothing on
  // purpose (a check-only run, a restore the user declined), or, `with_problems`, one that
  // could not do it (the run then ends as one with problems).
  void SetEndText(std::string text, bool with_problems = false) {
    end_text_ = std::move(text);
    end_text_problem_ = with_problems;
  }

  // The data folder whose tables follow.
  void EnterFolder(const std::string& folder);
  // The result of `table` in the current folder. The result of the folder itself (`table` is
  // the folder just entered) counts as that of a folder, not of a table.
  void Record(const std::string& table, Result result, const std::string& reason = {},
              Unit unit = Unit::Table);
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
  // The announced table lost `count` values (`what`, for the protocol). Answers false when no
  // table was announced. Lost values of a table that then fails do not count: the old table
  // stays as it was.
  bool NoteLostValues(uint32_t count, const std::string& what);

  // Whether `table` has a result already (announced or recorded).
  bool Recorded(const std::string& table) const;

  // Every entry, the announced table among them.
  std::vector<Entry> Entries() const { return All(); }
  // Tables (of the unit Table) with `result`.
  int Count(Result result) const;
  // Tables, folders and suppliers that were skipped, failed or not reached.
  int Problems() const;
  std::vector<Entry> ProblemEntries() const;
  // Tables that were updated but needed a repair.
  int Repaired() const;
  std::vector<Entry> RepairedEntries() const;
  // Values lost in the tables that were updated, and those tables.
  uint32_t LostValues() const;
  std::vector<Entry> LossEntries() const;
  // Whether the run ends as one with problems (red, exit status 1): something was left
  // behind, values were lost, or the run could not do its work.
  bool WithProblems() const;

  // The end text of the run: "Programmupdate beendet." or, with problems, the German text
  // that says how many tables and folders were not updated and how many values were lost;
  // repaired tables are counted in it too. For a restore "Rücksicherung beendet." or how many
  // tables were not restored.
  std::string EndText() const;
  // One protocol line that sums the tally: the count of each result that occurred.
  std::string SummaryLine() const;
  // "nicht erreicht", "fehlgeschlagen", ... for a protocol or terminal line.
  static const char* Describe(Result result);

 private:
  // Adds `entry`, or merges it into the entry of the same table (see the top).
  static void Add(std::vector<Entry>& entries, Entry entry);
  // The entries with the announced table among them.
  std::vector<Entry> All() const;

  Kind kind_ = Kind::Update;
  std::string end_text_;
  bool end_text_problem_ = false;
  std::string folder_;
  std::vector<Entry> entries_;
  bool expecting_ = false;
  Entry expected_;
};
