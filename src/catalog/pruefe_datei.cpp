// PruefeDatei: the verdict of the comparison for one requested table, read-only.
#include "catalog/pruefe_datei.h"

#include "base/letters.h"
#include "catalog/definition.h"
#include "platform/fs.h"
#include "run/failure_cause.h"
#include "run/fortschritt.h"
#include "structure/comparison.h"
#include "xbase/table_open.h"

namespace catalog {
namespace {

// What the run would do with `file` in `cPath`, given the definition in the buffer. A branch
// table names its old-copy folder, which the run does not create (the main folder's it does).
std::string Verdict(TFortschritt& run, const std::string& cPath, const std::string& file,
                    const std::vector<std::string>& tag_names,
                    const std::string* branch_old_folder) {
  const TUpdateform& form = run.Updateform;
  // The reorganisation choices are answered before the disk is looked at, so a missing table gets
  // these texts too. With both set, cbReorg wins.
  if (form.cbReorg) return file + ": Sortierbegriffe würden neu erstellt (Reorganisation gewählt)";
  if (form.cbAll) return file + ": würde neu aufgebaut (Reorganisation gewählt)";
  if (!platform::FileExists(cPath + platform::kSeparator + file)) {
    return file + ": fehlt, würde angelegt";
  }

  try {
    xbase::OpenTable(run.TempTable, cPath, file, false);
  } catch (const std::exception& e) {
    // Damaged() splits the failures: a damaged table would be rebuilt, one that cannot be opened
    // for another reason would be skipped.
    if (Damaged(e)) {
      return file + ": beschädigt, würde aus den lesbaren Daten neu aufgebaut (" +
             Protokoll::Reason(e) + ")";
    }
    return file + ": in Benutzung oder nicht lesbar, würde übersprungen (" + Protokoll::Reason(e) +
           ")";
  }
  structure::Finding finding;
  try {
    // TempTable belongs to the run and is used again below and for the next folder, so it is
    // closed on success and on failure alike.
    finding = structure::CompareOpenTable(run, tag_names);
    run.TempTable.Close();
  } catch (const std::exception& e) {
    run.TempTable.Close();
    return file + ": Struktur nicht lesbar (" + Protokoll::Reason(e) + ")";
  }
  if (finding.kind == structure::Finding::Kind::Same) return file + ": unverändert";

  std::string line = file + ": würde neu aufgebaut, " + finding.text;
  if (branch_old_folder != nullptr && !platform::DirectoryExists(*branch_old_folder)) {
    line +=
        "; ohne Ordner " + *branch_old_folder + " nur neue Sortierbegriffe, die Struktur bliebe";
  }
  // A trial opening with the last argument true, closed at once. A failure only extends the line;
  // the verdict itself stands.
  try {
    xbase::OpenTable(run.TempTable, cPath, file, true);
    run.TempTable.Close();
  } catch (const std::exception& e) {
    line += "; die Tabelle ist in Benutzung, der Neuaufbau würde scheitern (" +
            Protokoll::Reason(e) + ")";
  }
  return line;
}

}  // namespace

// Returns no line for an unknown table, otherwise one for cPath and, with branch_step, up to two
// more for the branch folders.
std::vector<std::string> PruefeDatei(TFortschritt& run, const std::string& cPath,
                                     const std::string& cDatei) {
  std::vector<std::string> lines;
  const std::string request = base::UpperAscii(cDatei);
  const Entry* entry = FindEntry(request);
  if (entry == nullptr) return lines;

  // Must come before Verdict: the comparison is handed only the tag names and takes the fields
  // from the buffer filled here. The branch checks reuse that buffer.
  LoadFields(run, *entry);
  lines.push_back(
      Verdict(run, cPath, FileStem(*entry, request) + ".dbf", TagNames(*entry), nullptr));
  if (entry->branch_step) {
    const std::pair<const std::string*, const std::string*> branches[] = {
        {&run.Updateform.edFilialPfad1, &run.Updateform.edOldFil1},
        {&run.Updateform.edFilialPfad2, &run.Updateform.edOldFil2}};
    for (const auto& [folder, old_folder] : branches) {
      // A branch without the file gets no line, whereas a table missing in cPath is reported. The
      // name is fixed, so a request for VARDAT2 also checks vardat.dbf here.
      if (!platform::FileExists(*folder + platform::kSeparator + "vardat.dbf")) continue;
      lines.push_back("Filiale " + *folder + ", " +
                      Verdict(run, *folder, "vardat.dbf", {std::string()}, old_folder));
    }
  }
  return lines;
}

}  // namespace catalog
