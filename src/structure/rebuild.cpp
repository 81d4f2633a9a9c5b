// CreateOneTable and CreateOneTableFil: rebuild a changed table under the structure of the
// field-definition buffer, keeping copies of its files in an old-copy folder first.
//
// Crash safety: creating the table over the existing one leaves the existing files in place
// until TempTable closes the new table (see xbase/table.h); a process that dies before then
// leaves the old table, which the next run finds changed and rebuilds again. A rebuild that
// fails part-way drops the new files, so a table is never left half filled.
#include "platform/fs.h"
#include "run/failure_cause.h"
#include "run/fortschritt.h"
#include "structure/new_table.h"
#include "xbase/table_open.h"

namespace {

// Puts the table of TempTable back into the state the catalog expects after a rebuild that
// did not happen: the existing table open for exclusive use.
void OpenExistingExclusive(xbase::Table& table, const std::string& cPath,
                           const std::string& cDatei) {
  xbase::OpenTable(table, cPath, cDatei + ".dbf", true);
}

void Rebuild(TFortschritt& run, const std::string& cPath, const std::string& cDatei,
             const std::string& old_folder) {
  const std::string file = cDatei + ".dbf";
  const std::string base = cPath + platform::kSeparator + cDatei;

  run.TempTable.Close();

  // The table is held against other programs (the verdict claimed it); its files are touched
  // from here on. With cbAll the index gets no old copy: the rebuild writes a new one.
  if (!run.Updateform.cbAll) run.DateiNachAlt(cDatei + ".nsx", cPath, old_folder);
  run.DateiNachAlt(cDatei + ".dbf", cPath, old_folder);
  run.DateiNachAlt(cDatei + ".smt", cPath, old_folder);
  run.DateiNachAlt(cDatei + ".lfn", cPath, old_folder);

  const bool exists = platform::FileExists(base + ".dbf");
  if (exists && (!run.Updateform.lOld || run.Updateform.cbReorg)) {
    // Without a complete old copy the records must stay where they are: the table keeps its
    // structure and gets fresh tags only, in an index made anew.
    platform::DeleteFile(base + ".nsx");
    run.Protokolliere(file + (run.Updateform.lOld
                                  ? ": nur die Sortierbegriffe werden neu erstellt"
                                  : ": keine vollständige Kopie in " + old_folder +
                                        " möglich, die Struktur bleibt, nur die Sortierbegriffe "
                                        "werden neu erstellt"));
    if (!run.Updateform.lOld) {
      run.tally.FailExpected("keine vollständige Kopie in " + old_folder +
                             " möglich, die Struktur bleibt");
    }
    OpenExistingExclusive(run.TempTable, cPath, cDatei);
    run.Updateform.lOld = true;
    return;
  }
  run.Updateform.lOld = true;

  // From here the old copies are the source of the records; the live table stays the original
  // until the new one is put in place.
  run.journal.SetTable(old_folder, cDatei, RunJournal::TableState::OldCopied);
  try {
    xbase::PointTable(run.TempTable, cPath, file);
    run.TempTable.CreateNew(base, xbase::kDriverNsx, run.nPos);
    for (int i = 0; i < run.nPos; ++i) {
      run.TempTable.CreateField(run.aFName[i], run.aTyp[i], run.aGr[i], run.aGrNK[i]);
    }
    run.TempTable.CreateExec();
    run.TempTable.SetExclusive(true);
    run.TempTable.Open();
    // Creating the files flushed them to disk; the window may want its turn before the records.
    run.ProcessMessages();

    run.migration_folder = old_folder;
    run.SaetzeInNeueStruktur(cDatei);
    run.migration_folder.clear();
    // The new table may be put in place from now on; until the journal says it is, its old
    // copies count as its only original.
    run.journal.SetTable(old_folder, cDatei, RunJournal::TableState::Built);
  } catch (const std::exception& e) {
    run.migration_folder.clear();
    structure::DropNewTable(run, run.TempTable, file, "Tabelle");
    run.tally.FailExpected("die Tabelle konnte nicht erstellt werden: " + Protokoll::Reason(e));
    run.Protokolliere(file + ": fehlgeschlagen, die Tabelle konnte nicht erstellt werden (" +
                      Protokoll::Reason(e) + "); die bisherige Tabelle bleibt");
    // "IM ZUGRIFF" only when another program holds the file; a full disk or a folder without
    // write permission is named as such.
    run.Meldung("Update - Fehler", WithFailureCause("DATEI KONNTE NICHT ERSTELLT WERDEN", e));
    // No further table of this folder can be written either: the folder ends here.
    if (FolderWideFailure(e, cPath)) throw;
  }
}

}  // namespace

// The old copies go to the run's old-copy folder (cOldPath) of the data folder in hand.
void TFortschritt::CreateOneTable(const std::string& cTabPath, const std::string& cDatei) {
  Rebuild(*this, cTabPath, cDatei, cOldPath);
}

// A branch's table: its old copies go to the branch's own old-copy folder.
void TFortschritt::CreateOneTableFil(const std::string& cTabPath, const std::string& cDatei,
                                     const std::string& cAltPath) {
  Rebuild(*this, cTabPath, cDatei, cAltPath);
}
