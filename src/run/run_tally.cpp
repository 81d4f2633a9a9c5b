/*
 * Gathers the results of a run in a list and turns them into counts, an end text and a protocol
 * line. At most one table is pending at a time: it is held apart from the list, collects repairs
 * and losses, and enters the list when it is settled or fails. Entering a folder or announcing
 * another table settles the pending one first, so the caller must report a failure before either.
 * Most readers work on a merged copy that includes the pending table, whereas the problem counts
 * look at the settled list alone.
 */
#include "run/run_tally.h"

#include <array>

namespace {

// The switch has no default, so a compiler can warn when a new result is not sorted into either
// group.
bool IsProblem(RunTally::Result result) {
  switch (result) {
    case RunTally::Result::Skipped:
    case RunTally::Result::Failed:
    case RunTally::Result::NotReached:
      return true;
    case RunTally::Result::Unchanged:
    case RunTally::Result::Rebuilt:
    case RunTally::Result::IndexRebuilt:
    case RunTally::Result::Created:
    case RunTally::Result::Restored:
      return false;
  }
  return false;
}

// "1 Datei" or "3 Dateien".
std::string Counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

RunTally::Entry NewEntry(const std::string& folder, const std::string& table,
                         RunTally::Result result, const std::string& reason,
                         RunTally::Unit unit = RunTally::Unit::Table) {
  RunTally::Entry entry;
  entry.folder = folder;
  entry.table = table;
  entry.result = result;
  entry.reason = reason;
  entry.unit = unit;
  return entry;
}

const char* Were(long long n) {
  return n == 1 ? " wurde" : " wurden";
}

}  // namespace

// Entries match by unit and table alone; the folder is not compared, so a table met again from
// another folder merges and keeps the folder it was first entered under.
void RunTally::Add(std::vector<Entry>& entries, Entry entry) {
  for (Entry& known : entries) {
    if (known.unit != entry.unit || known.table != entry.table) continue;
    // A later pass that finds the table unchanged confirms what an earlier one did to it.
    if (entry.result != Result::Unchanged || IsProblem(known.result)) {
      // Rebuilt followed by Unchanged stays Rebuilt, but Skipped followed by Unchanged becomes
      // Unchanged, since the later pass found the table in order.
      known.result = entry.result;
      known.reason = std::move(entry.reason);
    }
    // Repairs and losses add up over all passes, whichever result was kept above.
    known.repairs.insert(known.repairs.end(), entry.repairs.begin(), entry.repairs.end());
    known.lost_values += entry.lost_values;
    known.losses.insert(known.losses.end(), entry.losses.begin(), entry.losses.end());
    return;
  }
  entries.push_back(std::move(entry));
}

// Merges the pending table into a copy by the same rules as Settle, so totals can be asked for in
// the middle of a run without ending its handling.
std::vector<RunTally::Entry> RunTally::All() const {
  std::vector<Entry> all = entries_;
  if (expecting_) Add(all, expected_);
  return all;
}

void RunTally::EnterFolder(const std::string& folder) {
  Settle();
  folder_ = folder;
}

void RunTally::Record(const std::string& table, Result result, const std::string& reason,
                      Unit unit) {
  // A problem reported for the pending table drops the announcement together with its noted
  // repairs and losses, and is then entered like any other result. A result for a different table
  // leaves the announcement pending.
  if (expecting_ && expected_.table == table && expected_.folder == folder_) {
    if (!IsProblem(result)) return;  // the announced result stands
    expecting_ = false;
  }
  if (unit == Unit::Table && table == folder_) unit = Unit::Folder;
  Add(entries_, NewEntry(folder_, table, result, reason, unit));
}

void RunTally::Expect(const std::string& table, Result result) {
  Settle();
  expecting_ = true;
  // The folder is fixed here, so the entry stays with it even if it is settled by entering the
  // next folder.
  expected_ = NewEntry(folder_, table, result, {});
}

bool RunTally::FailExpected(const std::string& reason) {
  if (!expecting_) return false;
  expecting_ = false;
  // A fresh entry is built instead of reusing the pending one, which leaves out the repairs and
  // losses noted for the failed attempt.
  Add(entries_, NewEntry(expected_.folder, expected_.table, Result::Failed, reason));
  return true;
}

void RunTally::Settle() {
  if (!expecting_) return;
  expecting_ = false;
  // The moved-from entry does no harm, because it is read only while expecting_ is set and Expect
  // assigns it anew.
  Add(entries_, std::move(expected_));
}

bool RunTally::NoteRepair(const std::string& what) {
  if (!expecting_) return false;
  expected_.repairs.push_back(what);
  return true;
}

bool RunTally::NoteLostValues(uint32_t count, const std::string& what) {
  if (!expecting_) return false;
  expected_.lost_values += count;
  expected_.losses.push_back(what);
  return true;
}

// Compares the table alone, as merging does, so a result from an earlier folder counts too.
bool RunTally::Recorded(const std::string& table) const {
  if (expecting_ && expected_.table == table) return true;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->table == table) return true;
  }
  return false;
}

int RunTally::Count(Result result) const {
  int n = 0;
  for (const Entry& entry : All()) n += entry.unit == Unit::Table && entry.result == result;
  return n;
}

int RunTally::Problems() const {
  int n = 0;
  for (const Entry& entry : entries_) n += IsProblem(entry.result) ? 1 : 0;
  return n;
}

std::vector<RunTally::Entry> RunTally::ProblemEntries() const {
  std::vector<Entry> problems;
  for (const Entry& entry : entries_) {
    if (IsProblem(entry.result)) problems.push_back(entry);
  }
  return problems;
}

int RunTally::Repaired() const {
  return static_cast<int>(RepairedEntries().size());
}

std::vector<RunTally::Entry> RunTally::RepairedEntries() const {
  std::vector<Entry> repaired;
  for (const Entry& entry : All()) {
    // A table repaired in one pass but left with a problem by a later one is not listed as
    // repaired.
    if (!entry.repairs.empty() && !IsProblem(entry.result)) repaired.push_back(entry);
  }
  return repaired;
}

uint32_t RunTally::LostValues() const {
  uint32_t n = 0;
  // The result need not be checked here, as losses noted for a pending table are discarded when it
  // fails.
  for (const Entry& entry : All()) n += entry.lost_values;
  return n;
}

std::vector<RunTally::Entry> RunTally::LossEntries() const {
  std::vector<Entry> losses;
  for (const Entry& entry : All()) {
    if (entry.lost_values > 0) losses.push_back(entry);
  }
  return losses;
}

bool RunTally::WithProblems() const {
  return end_text_problem_ || Problems() > 0 || LostValues() > 0;
}

// A text set beforehand replaces everything; otherwise one part is built for each kind of outcome
// that occurred.
std::string RunTally::EndText() const {
  if (!end_text_.empty()) return end_text_;
  int tables = 0, folders = 0, suppliers = 0;
  for (const Entry& entry : entries_) {
    if (!IsProblem(entry.result)) continue;
    switch (entry.unit) {
      case Unit::Table:
        ++tables;
        break;
      case Unit::Folder:
        ++folders;
        break;
      case Unit::Supplier:
        ++suppliers;
        break;
    }
  }
  const bool restore = kind_ == Kind::Restore;
  std::vector<std::string> parts;
  if (tables + folders > 0) {
    std::string what;
    if (tables > 0) what = Counted(tables, "Datei", "Dateien");
    if (tables > 0 && folders > 0) what += " und ";
    if (folders > 0) what += Counted(folders, "Ordner", "Ordner");
    // The verb follows the sum of both counts: one table and one folder give "1 Datei und 1 Ordner
    // wurden nicht aktualisiert".
    parts.push_back(what + Were(tables + folders) +
                    (restore ? " nicht zurückgesichert" : " nicht aktualisiert"));
  }
  if (suppliers > 0) {
    parts.push_back("die Glaspreislisten von " + Counted(suppliers, "Lieferanten", "Lieferanten") +
                    " wurden nicht neu aufgebaut");
  }
  const uint32_t lost = LostValues();
  if (lost > 0) {
    parts.push_back(Counted(lost, "Wert", "Werte") + Were(lost) + " nicht vollständig übernommen");
  }
  // Taken before the repairs are added, so a run with repairs alone does not end "mit Fehlern".
  const bool problems = !parts.empty();
  const int repaired = restore ? 0 : Repaired();
  if (repaired > 0)
    parts.push_back(Counted(repaired, "Datei", "Dateien") + Were(repaired) + " repariert");

  const char* ended = restore ? "Rücksicherung" : "Programmupdate";
  if (parts.empty()) return std::string(ended) + " beendet.";
  std::string text = std::string(ended) + (problems ? " mit Fehlern beendet – " : " beendet – ");
  // One failed table and two repaired ones give "Programmupdate mit Fehlern beendet – 1 Datei
  // wurde nicht aktualisiert, 2 Dateien wurden repariert, siehe struprot.txt".
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : ", ") + parts[i];
  return text + ", siehe struprot.txt";
}

const char* RunTally::Describe(Result result) {
  switch (result) {
    case Result::Unchanged:
      return "unverändert";
    case Result::Rebuilt:
      return "neu aufgebaut";
    case Result::IndexRebuilt:
      return "Sortierbegriffe neu";
    case Result::Created:
      return "angelegt";
    case Result::Skipped:
      return "übersprungen";
    case Result::Failed:
      return "fehlgeschlagen";
    case Result::NotReached:
      return "nicht erreicht";
    case Result::Restored:
      return "zurückgesichert";
  }
  return "";
}

std::string RunTally::SummaryLine() const {
  // Fixes the order of the counts in the line; a result missing from this list would be left out
  // of the sum without notice.
  constexpr std::array kOrder = {Result::Unchanged, Result::Rebuilt,   Result::IndexRebuilt,
                                 Result::Created,   Result::Restored,  Result::Skipped,
                                 Result::Failed,    Result::NotReached};
  // One snapshot serves the three unit counts, so the list is not copied and merged again for
  // each.
  const std::vector<Entry> all = All();
  // "3 unverändert, 1 übersprungen" over the entries of `unit`; empty when there are none.
  auto counts = [&all, &kOrder](Unit unit) {
    std::string list;
    for (Result result : kOrder) {
      int count = 0;
      for (const Entry& entry : all) count += entry.unit == unit && entry.result == result;
      if (count == 0) continue;
      list += (list.empty() ? "" : ", ") + std::to_string(count) + " " + Describe(result);
    }
    return list;
  };
  const std::string tables = counts(Unit::Table);
  // Three unchanged tables, one skipped and one folder not reached give "Summe: 3 unverändert, 1
  // übersprungen; Ordner: 1 nicht erreicht".
  std::string line = "Summe: " + (tables.empty() ? std::string("keine Tabellen") : tables);
  const int repaired = Repaired();
  if (!tables.empty() && repaired > 0)
    line += " (davon " + std::to_string(repaired) + " repariert)";
  const std::string folders = counts(Unit::Folder);
  if (!folders.empty()) line += "; Ordner: " + folders;
  const std::string suppliers = counts(Unit::Supplier);
  if (!suppliers.empty()) line += "; Lieferanten: " + suppliers;
  const uint32_t lost = LostValues();
  if (lost > 0) line += "; " + Counted(lost, "Wert", "Werte") + " nicht vollständig übernommen";
  return line;
}
