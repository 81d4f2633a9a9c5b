// RebuildTable: rebuilds a changed table under its definition, keeping copies of its files in
// an old-copy folder first.
//
// Crash safety: creating the table over the existing one leaves the existing files in place
// until the table component closes the new table (see xbase/table.h); a process that dies before
// then leaves the old table, which the next run finds changed and rebuilds again. A rebuild that
// fails part-way drops the new files, so a table is never left half filled.
#include "structure/rebuild.h"

#include "files/file_operations.h"
#include "platform/fs.h"
#include "run/failure_cause.h"
#include "run/run_context.h"
#include "structure/migration.h"
#include "structure/new_table.h"
#include "xbase/table_open.h"

namespace {

// Puts the table back into the state the catalog expects after a rebuild that
// did not happen: the existing table open for exclusive use.
void OpenExistingExclusive(xbase::Table& table, const std::string& cPath,
                           const std::string& cDatei) {
  xbase::OpenTable(table, cPath, cDatei + ".dbf", true);
}

}  // namespace

namespace structure {

void RebuildTable(RunContext& run, xbase::Table& table, const std::string& cPath,
                  const std::string& cDatei, const TableDefinition& definition,
                  const std::string& old_folder) {
  const std::string file = cDatei + ".dbf";
  const std::string base = cPath + platform::kSeparator + cDatei;

  table.Close();

  // The table is held against other programs (the verdict claimed it); its files are touched
  // from here on. With cbAll the index gets no old copy: the rebuild writes a new one.
  // Every copy is attempted; one that fails leaves the records where they are.
  bool copies_complete = true;
  if (!run.Updateform.cbAll) {
    copies_complete &= files::CopyToOldFolder(run, cDatei + ".nsx", cPath, old_folder);
  }
  copies_complete &= files::CopyToOldFolder(run, cDatei + ".dbf", cPath, old_folder);
  copies_complete &= files::CopyToOldFolder(run, cDatei + ".smt", cPath, old_folder);
  copies_complete &= files::CopyToOldFolder(run, cDatei + ".lfn", cPath, old_folder);

  const bool exists = platform::FileExists(base + ".dbf");
  if (exists && (!copies_complete || run.Updateform.cbReorg)) {
    // Without a complete old copy the records must stay where they are: the table keeps its
    // structure and gets fresh tags only, in an index made anew.
    platform::DeleteFile(base + ".nsx");
    run.Log(file + (copies_complete ? ": nur die Sortierbegriffe werden neu erstellt"
                                    : ": keine vollständige Kopie in " + old_folder +
                                          " möglich, die Struktur bleibt, nur die Sortierbegriffe "
                                          "werden neu erstellt"));
    if (!copies_complete) {
      run.tally.FailExpected("keine vollständige Kopie in " + old_folder +
                             " möglich, die Struktur bleibt");
    }
    OpenExistingExclusive(table, cPath, cDatei);
    return;
  }

  // From here the old copies are the source of the records; the live table stays the original
  // until the new one is put in place.
  run.journal.SetTable(old_folder, cDatei, RunJournal::TableState::OldCopied);
  try {
    xbase::PointTable(table, cPath, file);
    table.CreateNew(base, xbase::kDriverNsx, static_cast<int>(definition.size()));
    for (const FieldDefinition& field : definition) {
      table.CreateField(field.name, field.type, field.width, field.decimals);
    }
    table.CreateExec();
    table.SetExclusive(true);
    table.Open();
    // Creating the files flushed them to disk; the window may want its turn before the records.
    run.ProcessMessages();

    MigrateRecords(run, table, old_folder, cDatei);
    // The new table may be put in place from now on; until the journal says it is, its old
    // copies count as its only original.
    run.journal.SetTable(old_folder, cDatei, RunJournal::TableState::Built);
  } catch (const std::exception& e) {
    DropNewTable(run, table, file, "Tabelle");
    run.tally.FailExpected("die Tabelle konnte nicht erstellt werden: " + Protocol::Reason(e));
    run.Log(file + ": fehlgeschlagen, die Tabelle konnte nicht erstellt werden (" +
            Protocol::Reason(e) + "); die bisherige Tabelle bleibt");
    // "IM ZUGRIFF" only when another program holds the file; a full disk or a folder without
    // write permission is named as such.
    run.Meldung("Update - Fehler", WithFailureCause("DATEI KONNTE NICHT ERSTELLT WERDEN", e));
    // No further table of this folder can be written either: the folder ends here.
    if (FolderWideFailure(e, cPath)) throw;
  }
}

}  // namespace structure
