// CheckTable: the verdict on one requested table, read-only.
#include "catalog/check_table.h"

#include "base/letters.h"
#include "catalog/definition.h"
#include "platform/fs.h"
#include "run/run_context.h"
#include "structure/table_verdict.h"

namespace catalog {
namespace {

// What the run would do with `file` in `cPath`: the update's own verdict, in the conditional. A
// branch table names its old-copy folder, which the run does not create (the main folder's it
// does).
std::string Verdict(RunContext& run, xbase::Table& table, const std::string& cPath,
                    const std::string& file, const structure::TableDefinition& definition,
                    const std::vector<std::string>& tag_names,
                    const std::vector<xbase::IndexDef>& tags,
                    const std::string* branch_old_folder) {
  xbase::TableClaim claim;  // let go again at once: the check changes nothing
  // The call takes the same definition, tag names and tags that the update judges by, so the two
  // cannot drift apart. The claim is local to this function: a table that had to be held
  // exclusively for the verdict is not kept past its own line.
  const structure::Verdict verdict =
      structure::JudgeTable(run, table, cPath, file, definition, tag_names, tags, claim);
  using Kind = structure::Verdict::Kind;
  using Skip = structure::Verdict::Skip;
  // Skip is the one kind that leaves this switch; the others return their finished line. A kind
  // added without a case here would also drop through and be worded as a skipped table.
  switch (verdict.kind) {
    case Kind::Unchanged:
      return file + ": unverändert";
    case Kind::Create:
      return file + ": fehlt, würde angelegt";
    case Kind::IndexOnly:
      return file + ": Sortierbegriffe würden neu erstellt (Reorganisation gewählt)";
    case Kind::Reorganise:
      return file + ": würde neu aufgebaut (Reorganisation gewählt)";
    case Kind::Repair:
      return file + ": beschädigt, würde aus den lesbaren Daten neu aufgebaut (" + verdict.text +
             ")";
    case Kind::Rebuild: {
      std::string line = file + ": würde neu aufgebaut, " + verdict.text;
      // The null test must come first: the main table passes no old-copy folder. For a branch, a
      // missing folder means the rebuild would stop at new tags, so the line says that the
      // structure would stay.
      if (branch_old_folder != nullptr && !platform::DirectoryExists(*branch_old_folder)) {
        line += "; ohne Ordner " + *branch_old_folder +
                " nur neue Sortierbegriffe, die Struktur bliebe";
      }
      return line;
    }
    case Kind::Skip:
      break;
  }
  const char* why = "";
  switch (verdict.skip) {
    case Skip::Unreadable:
      why = "beschädigt und nicht lesbar (nur eine Rücksicherung stellt sie wieder her)";
      break;
    case Skip::Link:
      why = "ein Verweis, der nicht sicher ersetzt werden kann";
      break;
    case Skip::InUse:
      why = "in Benutzung durch ein anderes Programm";
      break;
    case Skip::Refused:
      why = "kann nicht ersetzt werden";
      break;
    case Skip::Foreign:
      why = "gehört nicht hierher";
      break;
    // OpenFailed and a skip without a reason share the general wording; the details follow from
    // verdict.text in the parentheses below.
    case Skip::OpenFailed:
    case Skip::None:
      why = "nicht lesbar";
      break;
  }
  return file + ": " + why + ", würde übersprungen (" + verdict.text + ")";
}

}  // namespace

std::vector<std::string> CheckTable(RunContext& run, xbase::Table& table, const std::string& cPath,
                                    const std::string& cDatei) {
  std::vector<std::string> lines;
  // FindEntry compares exactly with the upper-case request names, so "artikel" has to become
  // "ARTIKEL" first. FileStem needs the same form.
  const std::string request = base::UpperAscii(cDatei);
  const Entry* entry = FindEntry(request);
  if (entry == nullptr) return lines;

  const structure::TableDefinition definition = Definition(*entry);
  lines.push_back(Verdict(run, table, cPath, FileStem(*entry, request) + ".dbf", definition,
                          TagNames(*entry), TagDefinitions(*entry), nullptr));
  if (entry->branch_step) {
    // Pairs each branch folder with its own old-copy folder, by pointer into the run's settings.
    const std::pair<const std::string*, const std::string*> branches[] = {
        {&run.Updateform.edFilialPfad1, &run.Updateform.edOldFil1},
        {&run.Updateform.edFilialPfad2, &run.Updateform.edOldFil2}};
    for (const auto& [folder, old_folder] : branches) {
      // A branch without a vardat.dbf gets no line at all, whereas a missing main table is still
      // judged.
      if (!platform::FileExists(*folder + platform::kSeparator + "vardat.dbf")) continue;
      // The branch table is judged without tags: one empty name and no tag definitions, the form
      // that TagNames gives for an entry without tags.
      lines.push_back(
          "Filiale " + *folder + ", " +
          Verdict(run, table, *folder, "vardat.dbf", definition, {std::string()}, {}, old_folder));
    }
  }
  return lines;
}

}  // namespace catalog
