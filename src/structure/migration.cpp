// MigrateRecords: carries the records of a rebuilt table over from its old copy.
//
// The old copy is read by the salvage read (xbase/salvage_read.h) in record order: every whole
// record the copy holds, whatever its header's count, its index never opened (so a tag whose key
// this engine cannot evaluate, or a damaged index, cannot stop the migration), its memo file and
// long names tolerated when damaged. Records marked deleted are left out; the old copy itself
// is not changed. Every repair is a protocol line with counts, noted for the end of the run.
//
// The new table is still a pending replacement of the old one while the records are moved
// (see rebuild.cpp). If the migration fails, the new table is dropped and the old one, which
// never changed, is opened again for exclusive use, so that the catalog's following tag
// requests recreate its index (the rebuild deleted the index file) instead of failing.
#include <optional>

#include "base/letters.h"

#include "platform/fs.h"
#include "run/counter_display.h"
#include "run/run_context.h"
#include "structure/append_batch.h"
#include "structure/copy_plan.h"
#include "structure/copy_reporter.h"
#include "structure/migration.h"
#include "structure/new_table.h"
#include "structure/record_copy.h"
#include "structure/repair_text.h"
#include "xbase/error.h"
#include "xbase/salvage_read.h"
#include "xbase/table_open.h"

namespace {

const char* const kMigrationFailed =
    "DATENSÄTZE KONNTEN NICHT IN NEUE STRUKTUR ÜBERNOMMEN WERDEN\r\n"
    "Führen Sie das Update AUF KEINEN FALL sofort noch einmal durch\r\n"
    "Sie sollten eine Rücksicherung machen und das Update noch einmal starten";

// The records of the old copy not marked deleted, for the message of a failed migration: a
// pass of their own, as the walk stopped short. When the old copy cannot be read again, its
// whole records (deleted ones included); 0 when it could not be opened at all.
uint32_t LiveRecords(xbase::SalvageSource* source) {
  if (source == nullptr) return 0;
  try {
    return source->CountLiveRecords();
  } catch (const std::exception&) {
    return source->count();
  }
}

// The memo texts of the salvage read's current record, for the compiled copy.
class SalvageMemos : public structure::MemoSource {
 public:
  explicit SalvageMemos(xbase::SalvageSource& source) : source_(source) {}
  xbase::Value Memo(size_t index) override { return source_.GetValue(index); }

 private:
  xbase::SalvageSource& source_;
};

// The current record of the salvage read as the record copy's source.
class SalvageRecord : public structure::SourceRecord {
 public:
  explicit SalvageRecord(xbase::SalvageSource& source) : source_(source) {}
  xbase::Value Get(size_t index) override { return source_.GetValue(index); }
  uint32_t RecNo() const override { return source_.RecNo(); }

 private:
  xbase::SalvageSource& source_;
};

// The protocol lines, the end-of-run notes and the user's messages for what the salvage read
// repaired and what the copy could not carry over whole.
void ReportRepairs(RunContext& run, const std::string& file, const xbase::SalvageReport& report,
                   const std::vector<structure::FieldPair>& pairs,
                   const structure::LostValues& lost) {
  for (const std::string& text :
       structure::RepairTexts(report, structure::DescribeRecoveredNames(pairs))) {
    run.Log(file + ": repariert, " + text);
    run.tally.NoteRepair(text);
  }
  const uint32_t memos = report.memo_lost_file + report.memo_lost_pointer;
  if (memos > 0) {
    run.Meldung("Update - Fehler",
                "DATEI " + base::UpperAscii(file) + ": DIE MEMOFELDER VON " +
                    std::to_string(memos) + (memos == 1 ? " DATENSATZ" : " DATENSÄTZEN") +
                    " KONNTEN NICHT GELESEN WERDEN UND BLEIBEN LEER\r\n"
                    "Die Memodatei fehlt oder ist beschädigt, siehe struprot.txt");
  }
  structure::RunCopyReporter reporter(run);
  structure::ReportLostValues(reporter, file, lost);
}

// After a failed migration: drop the new table, keep the old one and open it again.
void KeepOldTable(RunContext& run, xbase::Table& table, const std::string& file) {
  if (!structure::DropNewTable(run, table, file, "Tabelle")) return;
  try {
    table.SetExclusive(true);
    table.Open();
    run.Log(file +
            ": die bisherige Tabelle bleibt unverändert, ihre Sortierbegriffe "
            "werden neu erstellt");
  } catch (const std::exception& e) {
    run.Log(file +
            ": die bisherige Tabelle bleibt unverändert, kann aber nicht "
            "geöffnet werden (" +
            Protocol::Reason(e) + ")");
  }
}

}  // namespace

namespace structure {

void MigrateRecords(RunContext& run, xbase::Table& table, const std::string& folder,
                    const std::string& cDatei) {
  const std::string file = cDatei + ".dbf";
  if (!platform::FileExists(folder + platform::kSeparator + file)) {
    run.Log(file + ": neu angelegt, keine bisherigen Datensätze");
    return;
  }

  std::optional<xbase::SalvageSource> source;
  uint32_t position = 0;  // source records handled (records marked deleted not counted)
  uint32_t moved = 0;     // records posted into the new table
  try {
    if (!table.Active()) table.Open();

    source.emplace(folder, file);
    // The bar runs over every whole record of the old copy; records marked deleted go for good,
    // so the count of those moved is known, and shown, once the walk is done.
    const uint32_t records = source->count();
    run.DatPBar.SetMax(static_cast<int>(records));
    run.SetEdCount(std::to_string(records));

    const std::vector<xbase::FieldDef>& from = source->layout().fields();
    const std::vector<FieldPair> pairs =
        MatchFields(from, table.Layout().fields(), source->stored_names_only());
    const std::string changes = DescribeFieldChanges(from, table.Layout().fields(), pairs);

    LostValues lost;
    CounterDisplay display;
    auto show = [&] {
      run.DatPBar.SetPosition(static_cast<int>(source->RecNo()));
      run.SetEdRecNo(std::to_string(position));
    };
    if (table.CanAppendRecords()) {
      // The compiled copy: record bytes to record bytes, appended in blocks.
      CopyPlan plan(from, table.Layout().fields(), pairs);
      SalvageMemos memos(*source);
      AppendBatch batch(table);
      while (source->Next()) {
        if (source->Deleted()) continue;
        ++position;
        if (display.Due()) show();
        run.ProcessMessages();
        plan.Copy(source->Record(), source->RecNo(), memos, table, batch.Slot(), lost);
        batch.Keep();
        ++moved;
        if (run.on_record_migrated) run.on_record_migrated(position);
      }
      batch.Flush();
    } else {
      // A table that takes no records now: the copy by name reports that at the first record.
      SalvageRecord record(*source);
      RunCopyReporter reporter(run);
      while (source->Next()) {
        if (source->Deleted()) continue;
        ++position;
        if (display.Due()) show();
        run.ProcessMessages();
        // A record that cannot be appended would be missing from the new table: the old
        // table stays instead.
        if (!CopyRecord(reporter, record, table, pairs, true, lost)) {
          throw xbase::Error(xbase::ErrorKind::Io, "Datensatz " + std::to_string(position) +
                                                       " konnte nicht angelegt werden.");
        }
        ++moved;
        if (run.on_record_migrated) run.on_record_migrated(position);
      }
    }
    // Every record not marked deleted has been handled: their count is exact now.
    const uint32_t count = position;
    run.DatPBar.SetMax(static_cast<int>(count));
    run.SetEdCount(std::to_string(count));
    run.DatPBar.SetPosition(static_cast<int>(position));
    run.SetEdRecNo(std::to_string(position));

    run.DatPBar.SetPosition(0);
    run.SetEdRecNo("");
    run.SetEdCount("");
    run.Log(file + ": neu aufgebaut, " + std::to_string(moved) + " von " + std::to_string(count) +
            " Datensätzen übernommen" +
            (changes.empty() ? std::string("; Felder unverändert") : "; " + changes));
    ReportRepairs(run, file, source->report(), pairs, lost);
  } catch (const std::exception& e) {
    const uint32_t count = LiveRecords(source ? &*source : nullptr);
    source.reset();  // the old copy is let go before anything else, as the walk ended
    run.DatPBar.SetPosition(0);
    run.SetEdRecNo("");
    run.SetEdCount("");
    // A value conversion is handled per field; what arrives here names files, not values.
    run.Log(file + ": Übernahme der Datensätze fehlgeschlagen nach " + std::to_string(moved) +
            " von " + std::to_string(count) + " (" + Protocol::Reason(e) + ")");
    run.Meldung("Update - Fehler in Datei " + file, kMigrationFailed);
    run.tally.FailExpected("Übernahme der Datensätze fehlgeschlagen: " + Protocol::Reason(e));
    KeepOldTable(run, table, file);
  }
}

}  // namespace structure
