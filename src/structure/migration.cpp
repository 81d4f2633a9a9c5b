// SaetzeInNeueStruktur: carries the records of a rebuilt table over from its old copy.
//
// The new table is still a pending replacement of the old one while the records are moved
// (see rebuild.cpp). If the migration fails, the new table is dropped and the old one, which
// never changed, is opened again for exclusive use, so that the catalog's following tag
// requests recreate its index (the rebuild deleted the index file) instead of failing.
#include <chrono>

#include "platform/fs.h"
#include "run/fortschritt.h"
#include "structure/new_table.h"
#include "structure/record_copy.h"
#include "xbase/table_open.h"

namespace {

const char* const kMigrationFailed =
    "DATENSÄTZE KONNTEN NICHT IN NEUE STRUKTUR ÜBERNOMMEN WERDEN\r\n"
    "Führen Sie das Update AUF KEINEN FALL sofort noch einmal durch\r\n"
    "Sie sollten eine Rücksicherung machen und das Update noch einmal starten";

// Shows the record counter no more often than a person can read it; the bar and the counter
// are set exactly once more when the table is done.
class CounterDisplay {
 public:
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(30)) return false;
    last_ = now;
    return true;
  }

 private:
  std::chrono::steady_clock::time_point last_{};
};

// After a failed migration: drop the new table, keep the old one and open it again.
void KeepOldTable(TFortschritt& run, const std::string& file) {
  xbase::Table& table = run.TempTable;
  if (!structure::DropNewTable(run, table, file, "Tabelle")) return;
  try {
    table.SetExclusive(true);
    table.Open();
    run.Protokolliere(file +
                      ": die bisherige Tabelle bleibt unverändert, ihre Sortierbegriffe "
                      "werden neu erstellt");
  } catch (const std::exception& e) {
    run.Protokolliere(file +
                      ": die bisherige Tabelle bleibt unverändert, kann aber nicht "
                      "geöffnet werden (" +
                      Protokoll::Reason(e) + ")");
  }
}

}  // namespace

void TFortschritt::SaetzeInNeueStruktur(const std::string& cDatei) {
  const std::string folder = migration_folder.empty() ? cOldPath : migration_folder;
  const std::string file = cDatei + ".dbf";
  if (!platform::FileExists(folder + platform::kSeparator + file)) {
    Protokolliere(file + ": neu angelegt, keine bisherigen Datensätze");
    return;
  }

  uint32_t count = 0;
  uint32_t position = 0;  // source records handled
  uint32_t moved = 0;     // records posted into the new table
  try {
    if (!TempTable.Active()) TempTable.Open();

    // Records marked deleted go for good; the count is what is moved.
    xbase::OpenPacked(StruUpTable, folder, file);
    StruUpTable.First();

    count = StruUpTable.RecCount();
    DatPBar.SetMax(static_cast<int>(count));
    SetEdCount(std::to_string(count));
    StruUpTable.GoTop();

    const std::vector<structure::FieldPair> pairs = structure::MatchFields(StruUpTable, TempTable);
    const std::string changes = structure::DescribeFieldChanges(StruUpTable, TempTable, pairs);

    CounterDisplay display;
    while (!StruUpTable.Eof()) {
      ++position;
      if (display.Due()) {
        DatPBar.SetPosition(static_cast<int>(position));
        SetEdRecNo(std::to_string(position));
      }
      ProcessMessages();
      if (structure::CopyRecord(*this, StruUpTable, TempTable, pairs, true)) ++moved;
      StruUpTable.Skip(1);
      if (on_record_migrated) on_record_migrated(position);
    }
    DatPBar.SetPosition(static_cast<int>(position));
    SetEdRecNo(std::to_string(position));

    DatPBar.SetPosition(0);
    StruUpTable.Close();
    SetEdRecNo("");
    SetEdCount("");
    Protokolliere(file + ": neu aufgebaut, " + std::to_string(moved) + " von " +
                  std::to_string(count) + " Datensätzen übernommen" +
                  (changes.empty() ? std::string("; Felder unverändert") : "; " + changes));
  } catch (const std::exception& e) {
    try {
      StruUpTable.Close();
    } catch (const std::exception& close_error) {
      Protokolliere(file + ": die alte Kopie konnte nicht geschlossen werden (" +
                    Protokoll::Reason(close_error) + ")");
    }
    DatPBar.SetPosition(0);
    SetEdRecNo("");
    SetEdCount("");
    // A value conversion is handled per field; what arrives here names files, not values.
    Protokolliere(file + ": Übernahme der Datensätze fehlgeschlagen nach " + std::to_string(moved) +
                  " von " + std::to_string(count) + " (" + Protokoll::Reason(e) + ")");
    Meldung("Update - Fehler in Datei " + file, kMigrationFailed);
    tally.FailExpected("Übernahme der Datensätze fehlgeschlagen: " + Protokoll::Reason(e));
    KeepOldTable(*this, file);
  }
}
