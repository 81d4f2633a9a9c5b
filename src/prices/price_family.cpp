#include "prices/price_family.h"

#include <exception>
#include <vector>

#include "platform/fs.h"
#include "prices/own_writes.h"
#include "prices/price_backup.h"
#include "prices/price_families.h"
#include "prices/price_folders.h"
#include "prices/price_tables.h"
#include "run/counter_display.h"
#include "run/run_context.h"
#include "structure/append_batch.h"
#include "structure/copy_plan.h"
#include "structure/new_table.h"
#include "structure/record_copy.h"
#include "xbase/table_open.h"

namespace prices {

namespace {

// The memo texts of the backup's current record, for the compiled copy.
class TableMemos : public structure::MemoSource {
 public:
  explicit TableMemos(const xbase::Table& table) : record_(table) {}
  xbase::Value Memo(size_t index) override { return record_.Get(index); }

 private:
  structure::TableRecord record_;
};

// Appends the records of the backup that are not marked deleted to the new file in TempTable;
// values that do not fit the new fields are noted in `lost`. Answers the number of records
// appended.
uint32_t Refill(RunContext& run, PriceTables& tables, const PriceFolders& folders,
                const std::string& backup_file, structure::LostValues& lost) {
  xbase::Table& source = tables.StruUpTable;
  xbase::PointTable(source, folders.backups, backup_file);
  source.SetIndexName("");
  source.SetExclusive(false);
  source.Open();

  const uint32_t count = source.RecCount();
  run.DatPBar.SetMax(static_cast<int>(count));
  run.SetEdDatei(source.TableName());
  run.SetEdCount(std::to_string(count));

  const std::vector<structure::FieldPair> pairs = structure::MatchFields(source, tables.TempTable);
  uint32_t position = 0;
  uint32_t moved = 0;
  CounterDisplay display;
  auto show = [&] {
    run.DatPBar.SetPosition(static_cast<int>(position));
    run.SetEdRecNo(std::to_string(position));
  };
  if (tables.TempTable.CanAppendRecords()) {
    // The compiled copy, as the record migration makes it: record bytes to record bytes.
    structure::CopyPlan plan(source.Layout().fields(), tables.TempTable.Layout().fields(), pairs);
    TableMemos memos(source);
    structure::AppendBatch batch(tables.TempTable);
    for (source.First(); !source.Eof(); source.Next()) {
      ++position;
      if (display.Due()) show();
      run.ProcessMessages();
      plan.Copy(source.CurrentRecord().data, source.RecNo(), memos, tables.TempTable, batch.Slot(),
                lost);
      batch.Keep();
      ++moved;
    }
    batch.Flush();
  } else {
    // A new file that takes no records now: the copy by name reports that for every record.
    structure::RunCopyReporter reporter(run);
    for (source.First(); !source.Eof(); source.Next()) {
      ++position;
      if (display.Due()) show();
      run.ProcessMessages();
      if (structure::CopyRecord(reporter, source, tables.TempTable, pairs, /*append=*/true, lost))
        ++moved;
    }
  }
  run.DatPBar.SetPosition(static_cast<int>(position));
  run.SetEdRecNo(std::to_string(position));
  source.Close();
  return moved;
}

// After a failure: the new file must not replace the supplier file.
void AbandonNewFile(RunContext& run, PriceTables& tables, const std::string& shown) {
  if (structure::DropNewTable(run, tables.TempTable, shown, "Datei")) {
    tables.TempTable.SetExclusive(false);
  }
  try {
    tables.StruUpTable.Close();
  } catch (const std::exception& e) {
    run.Log(shown + ": die Sicherung konnte nicht geschlossen werden (" + Protocol::Reason(e) +
            ")");
  }
}

}  // namespace

void NoteOwnWriteFailed(RunContext& run, const std::string& file) {
  run.Log("preise/" + file + ": " + kOwnWritesFile +
          " konnte nicht geschrieben werden; der nächste Lauf sichert die Datei "
          "erneut");
}

void ReorganiseFamily(RunContext& run, PriceTables& tables, const PriceFolders& folders,
                      const PriceFamily& family, const std::string& code,
                      OwnWritesBatch& own_writes) {
  const std::string base = code + std::string(family.suffix);
  const std::string file = base + ".dbf";
  const std::string backup_file = code + std::string(family.backup_suffix) + ".dbf";
  const std::string shown = "preise/" + file;
  // The file as the run's tally names it.
  const std::string path = folders.prices + platform::kSeparator + file;

  std::string kept_as;
  switch (BackUpSupplierFile(run, folders, file, backup_file, &kept_as)) {
    case BackupOutcome::CopyFailed:
      run.Log(shown + ": Sicherung in " + folders.backups +
              " fehlgeschlagen, die Preisliste bleibt unverändert");
      run.Meldung("Kopierfehler", "DIE PREISLISTE " + file +
                                      " KONNTE NICHT GESICHERT WERDEN UND BLEIBT UNVERÄNDERT");
      run.tally.Record(path, RunTally::Result::Skipped, "keine Sicherung");
      return;
    case BackupOutcome::EarlierBackupKept:
      run.Log(shown +
              ": enthält keine Datensätze, sie werden aus der früheren Sicherung "
              "übernommen");
      break;
    case BackupOutcome::OwnCopyKept:
      run.Log(shown +
              ": unverändert seit dem letzten Neuaufbau, die Sicherung bleibt und "
              "füllt sie wieder");
      break;
    case BackupOutcome::Copied:
      if (!kept_as.empty()) {
        run.Log(shown +
                ": geändert seit der letzten Sicherung; die bisherige Sicherung "
                "bleibt als " +
                kept_as + " erhalten");
      }
      break;
    case BackupOutcome::NoSupplierFile:
      break;
  }

  try {
    run.tally.Expect(path, RunTally::Result::Rebuilt);
    CreateEmptyCopy(tables.TempTable, tables.*family.tmpl, folders.prices, base);
    const bool has_backup =
        platform::FileExists(folders.backups + platform::kSeparator + backup_file);
    structure::LostValues lost;
    const uint32_t moved = has_backup ? Refill(run, tables, folders, backup_file, lost) : 0;
    // The tags are built once the records are in: one pass over the file for all of them
    // instead of an index update per appended record (the same tags, well over twice as fast).
    std::vector<xbase::IndexDef> tags;
    for (const PriceTag& tag : family.tags) {
      tags.push_back(
          xbase::IndexDef{std::string(tag.name), std::string(tag.key), "", false, false});
    }
    tables.TempTable.IndexTags("", tags);
    tables.TempTable.Close();  // the new file replaces the supplier file now, complete
    tables.TempTable.SetExclusive(false);
    // The mark is taken now, as the file was left; the list is written once per supplier.
    if (!own_writes.Note(file,
                         platform::ResolvePath(folders.prices + platform::kSeparator + file))) {
      NoteOwnWriteFailed(run, file);
    }
    run.DatPBar.SetPosition(0);
    run.Log(shown + ": neu aufgebaut, " +
            (has_backup ? std::to_string(moved) + " Datensätze aus der Sicherung"
                        : std::string("keine Sicherung, keine Datensätze")) +
            (family.tags.empty() ? std::string()
                                 : ", " + std::to_string(family.tags.size()) + " Sortierbegriffe"));
    structure::RunCopyReporter reporter(run);
    structure::ReportLostValues(reporter, shown, lost);
    run.tally.Settle();
  } catch (const std::exception& e) {
    run.tally.FailExpected(Protocol::Reason(e));
    AbandonNewFile(run, tables, shown);
    run.Log(shown + ": abgebrochen, die bisherige Datei bleibt unverändert (" +
            Protocol::Reason(e) + ")");
    throw;
  } catch (...) {
    run.tally.FailExpected("Unbekannter Fehler");
    AbandonNewFile(run, tables, shown);
    throw;
  }
}

}  // namespace prices
