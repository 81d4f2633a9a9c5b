// JudgeTable: the one verdict on a table for the update and the check pass (see the header for
// the order of the steps).
#include "structure/table_verdict.h"

#include <cerrno>
#include <optional>

#include "base/letters.h"
#include "platform/fs.h"
#include "run/failure_cause.h"
#include "run/run_context.h"
#include "structure/comparison.h"
#include "structure/repair_text.h"
#include "xbase/error.h"
#include "xbase/nsx_index.h"
#include "xbase/salvage_read.h"
#include "xbase/table_files.h"
#include "xbase/table_open.h"

namespace structure {
namespace {

Verdict Make(Verdict::Kind kind, std::string text = {}) {
  Verdict verdict;
  verdict.kind = kind;
  verdict.text = std::move(text);
  return verdict;
}

Verdict Skipped(Verdict::Skip skip, std::string text, std::string cause = {}) {
  Verdict verdict = Make(Verdict::Kind::Skip, std::move(text));
  verdict.skip = skip;
  verdict.cause = std::move(cause);
  return verdict;
}

// A name as the data file's descriptor stores it: the first 10 characters, upper case.
std::string StoredForm(const std::string& name) {
  return base::UpperAscii(name.substr(0, 10));
}

// Whether no field of the table (names as stored) is a field of the definition.
bool Foreign(const TableDefinition& definition, const std::vector<std::string>& stored_names) {
  if (stored_names.empty() || definition.empty()) return false;
  for (const std::string& stored : stored_names) {
    for (const FieldDefinition& field : definition) {
      if (StoredForm(field.name) == StoredForm(stored)) return false;
    }
  }
  return true;
}

// A key or condition in one spelling: upper case, without blanks.
std::string Canonical(const std::string& expression) {
  std::string out;
  for (char c : base::UpperAscii(expression)) {
    if (c != ' ' && c != '\t') out += c;
  }
  return out;
}

// What is wrong with the tags of the open table that the definition lists: a definition that
// is not the wanted one, a tree that does not read back, more entries than records. Empty when
// nothing. Reads each wanted tag's tree once (the index file, not the records).
std::string IndexProblem(xbase::Table& table, const std::vector<xbase::IndexDef>& wanted) {
  xbase::NsxIndex* index = table.ProductionIndex();
  if (index == nullptr || wanted.empty()) return {};
  for (const xbase::IndexDef& want : wanted) {
    const std::optional<size_t> slot = index->FindTag(base::UpperAscii(want.name));
    if (!slot) continue;  // a missing tag is the comparison's finding
    const xbase::TagInfo info = index->Tag(*slot);
    const std::string what = "Sortierbegriff " + info.name + ": ";
    // A tag without a condition is what other programs make too; any other condition than the
    // wanted one is not.
    const bool condition_fits =
        info.condition.empty() || Canonical(info.condition) == Canonical(want.for_expr);
    if (Canonical(info.key) != Canonical(want.key) || !condition_fits ||
        info.descending != want.descending) {
      return what + "die Definition im Index weicht ab";
    }
    try {
      const xbase::TreeStats stats = index->CheckTag(*slot);
      if (stats.leaf_keys > table.RecCount()) {
        return what + "der Index hat mehr Einträge als die Tabelle Datensätze";
      }
    } catch (const xbase::Error& e) {
      if (e.kind() != xbase::ErrorKind::Corrupt) throw;
      return what + "der Index lässt sich nicht lesen (" + std::string(e.what()) + ")";
    }
  }
  return {};
}

// Steps 6 to 10 on a table that is there, free and readable.
Verdict JudgeOpenable(RunContext& run, xbase::Table& table, const std::string& folder,
                      const std::string& file, const TableDefinition& definition,
                      const std::vector<std::string>& IndexNames,
                      const std::vector<xbase::IndexDef>& tags, const xbase::SalvageReport& scan) {
  if (run.Updateform.cbReorg) return Make(Verdict::Kind::IndexOnly);
  if (run.Updateform.cbAll) return Make(Verdict::Kind::Reorganise);

  try {
    // In the mode the previous table left the component in.
    xbase::PointTable(table, folder, file);
    table.Open();
  } catch (const std::exception& e) {
    table.Close();
    if (Damaged(e)) return Make(Verdict::Kind::Repair, Protocol::Reason(e));
    return Skipped(InUseByAnother(e) ? Verdict::Skip::InUse : Verdict::Skip::OpenFailed,
                   Protocol::Reason(e), FailureCause(e, Attempt::Open));
  }
  struct CloseAtEnd {
    xbase::Table& table;
    ~CloseAtEnd() { table.Close(); }
  } close_at_end{table};

  // What the open lets through: whole records behind the header's count, a cut-off record.
  const std::vector<std::string> damage = DataFileRepairs(scan);
  if (!damage.empty()) {
    std::string text;
    for (const std::string& d : damage) text += (text.empty() ? "" : "; ") + d;
    return Make(Verdict::Kind::Repair, text);
  }
  const Finding finding = CompareOpenTable(table, definition, IndexNames);
  if (finding.kind != Finding::Kind::Same) return Make(Verdict::Kind::Rebuild, finding.text);
  std::string index_problem;
  try {
    index_problem = IndexProblem(table, tags);
  } catch (const std::exception& e) {
    index_problem = "der Index lässt sich nicht lesen (" + Protocol::Reason(e) + ")";
  }
  if (!index_problem.empty()) return Make(Verdict::Kind::Rebuild, index_problem);
  return Make(Verdict::Kind::Unchanged);
}

}  // namespace

Verdict JudgeTable(RunContext& run, xbase::Table& table, const std::string& folder,
                   const std::string& file, const TableDefinition& definition,
                   const std::vector<std::string>& IndexNames,
                   const std::vector<xbase::IndexDef>& tags, xbase::TableClaim& claim) {
  const std::string link_problem = xbase::TableFiles::Locate(folder, file).link_problem();
  if (!link_problem.empty()) return Skipped(Verdict::Skip::Link, link_problem);
  if (!platform::FileExists(folder + platform::kSeparator + file)) {
    return Make(Verdict::Kind::Create);
  }
  // Read first: a table that cannot even be read is named as such, not as one that cannot be
  // written.
  xbase::SalvageReport scan;
  try {
    scan = xbase::ScanDataFile(folder, file);
  } catch (const xbase::Error& e) {
    if (e.kind() == xbase::ErrorKind::Corrupt) {
      return Skipped(Verdict::Skip::Unreadable, e.what());
    }
    // Windows: opened elsewhere without sharing.
    if (e.system_error() == EBUSY) {
      return Skipped(Verdict::Skip::InUse,
                     "Die Datei " + folder + platform::kSeparator + file +
                         " ist in einem anderen Programm exklusiv geöffnet",
                     "DIE DATEI IM ZUGRIFF");
    }
    return Skipped(Verdict::Skip::OpenFailed, Protocol::Reason(e), FailureCause(e, Attempt::Open));
  }
  try {
    claim = xbase::TableClaim::Take(folder, file);
  } catch (const std::exception& e) {
    return Skipped(InUseByAnother(e) ? Verdict::Skip::InUse : Verdict::Skip::Refused,
                   Protocol::Reason(e), FailureCause(e));
  }
  if (Foreign(definition, scan.stored_names)) {
    return Skipped(Verdict::Skip::Foreign,
                   "kein Feld der Tabelle gehört zur Definition (erstes Feld " +
                       scan.stored_names.front() + ")");
  }
  return JudgeOpenable(run, table, folder, file, definition, IndexNames, tags, scan);
}

}  // namespace structure
