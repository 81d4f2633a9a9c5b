#include "run/run_tally.h"

#include <array>

namespace {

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

}  // namespace

void RunTally::EnterFolder(const std::string& folder) {
  Settle();
  folder_ = folder;
}

void RunTally::Record(const std::string& table, Result result, const std::string& reason) {
  if (expecting_ && expected_.table == table && expected_.folder == folder_) {
    if (!IsProblem(result)) return;  // the announced result stands
    expecting_ = false;
  }
  entries_.push_back({folder_, table, result, reason, {}});
}

void RunTally::Expect(const std::string& table, Result result) {
  Settle();
  expecting_ = true;
  expected_ = {folder_, table, result, {}, {}};
}

bool RunTally::FailExpected(const std::string& reason) {
  if (!expecting_) return false;
  expecting_ = false;
  entries_.push_back({expected_.folder, expected_.table, Result::Failed, reason, {}});
  return true;
}

void RunTally::Settle() {
  if (!expecting_) return;
  expecting_ = false;
  entries_.push_back(expected_);
}

bool RunTally::NoteRepair(const std::string& what) {
  if (!expecting_) return false;
  expected_.repairs.push_back(what);
  return true;
}

bool RunTally::Recorded(const std::string& table) const {
  if (expecting_ && expected_.table == table) return true;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->table == table) return true;
  }
  return false;
}

int RunTally::Count(Result result) const {
  int n = 0;
  for (const Entry& entry : entries_) n += entry.result == result ? 1 : 0;
  if (expecting_ && expected_.result == result) ++n;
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
  int n = 0;
  for (const Entry& entry : entries_) n += !entry.repairs.empty() && !IsProblem(entry.result);
  if (expecting_ && !expected_.repairs.empty()) ++n;
  return n;
}

std::vector<RunTally::Entry> RunTally::RepairedEntries() const {
  std::vector<Entry> repaired;
  for (const Entry& entry : entries_) {
    if (!entry.repairs.empty() && !IsProblem(entry.result)) repaired.push_back(entry);
  }
  if (expecting_ && !expected_.repairs.empty()) repaired.push_back(expected_);
  return repaired;
}

std::string RunTally::EndText() const {
  if (!end_text_.empty()) return end_text_;
  const int problems = Problems();
  if (kind_ == Kind::Restore) {
    if (problems == 0) return "Rücksicherung beendet.";
    return "Rücksicherung mit Fehlern beendet – " + std::to_string(problems) +
           (problems == 1 ? " Datei wurde" : " Dateien wurden") +
           " nicht zurückgesichert, siehe struprot.txt";
  }
  const int repaired = Repaired();
  const std::string repairs = std::to_string(repaired) +
                              (repaired == 1 ? " Datei wurde" : " Dateien wurden") + " repariert";
  if (problems == 0) {
    if (repaired == 0) return "Programmupdate beendet.";
    return "Programmupdate beendet – " + repairs + ", siehe struprot.txt";
  }
  return "Programmupdate mit Fehlern beendet – " + std::to_string(problems) +
         (problems == 1 ? " Datei wurde" : " Dateien wurden") + " nicht aktualisiert" +
         (repaired == 0 ? std::string() : ", " + repairs) + ", siehe struprot.txt";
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
  constexpr std::array kOrder = {Result::Unchanged, Result::Rebuilt,   Result::IndexRebuilt,
                                 Result::Created,   Result::Restored,  Result::Skipped,
                                 Result::Failed,    Result::NotReached};
  std::string line = "Summe:";
  const char* separator = " ";
  for (Result result : kOrder) {
    const int count = Count(result);
    if (count == 0) continue;
    line += separator + std::to_string(count) + " " + Describe(result);
    separator = ", ";
  }
  if (separator[0] == ' ') return line + " keine Tabellen";
  const int repaired = Repaired();
  if (repaired > 0) line += " (davon " + std::to_string(repaired) + " repariert)";
  return line;
}
