// TableChanged: does a table on disk differ from the field-definition buffer?
#include "structure/comparison.h"

#include "base/letters.h"
#include "platform/fs.h"
#include "run/failure_cause.h"
#include "run/fortschritt.h"
#include "xbase/error.h"
#include "xbase/nsx_index.h"
#include "xbase/table_open.h"

namespace structure {

Finding CompareOpenTable(TFortschritt& run, const std::vector<std::string>& IndexNames) {
  xbase::Table& table = run.TempTable;
  Finding finding;

  const int count = table.FieldCount();
  if (count != run.nPos) {
    finding.kind = Finding::Kind::FieldCount;
    finding.text = "die Tabelle hat " + std::to_string(count) + " Felder, die Definition " +
                   std::to_string(run.nPos);
    return finding;
  }

  std::string missing;
  for (const std::string& name : IndexNames) {
    if (name.empty() || run.IndexVorhanden(name)) continue;
    missing += (missing.empty() ? "" : ", ") + name;
  }
  if (!missing.empty()) {
    finding.kind = Finding::Kind::MissingTags;
    finding.text = "Sortierbegriff fehlt: " + missing;
    return finding;
  }

  for (int i = 0; i < run.nPos; ++i) {
    const std::string name = table.FieldName(i);
    const std::string type = table.FieldType(name);
    const int width = table.FieldWidth(name);
    const xbase::FieldType kind = table.Layout().fields()[static_cast<size_t>(i)].type;
    if (base::UpperAscii(run.aFName[i]) == base::UpperAscii(name) &&
        xbase::FieldTypeFromLetter(run.aTyp[i]) == kind && width == run.aGr[i]) {
      continue;
    }
    finding.kind = Finding::Kind::Field;
    finding.text = "Feld " + std::to_string(i + 1) + ": bisher " + name + " " + type + " " +
                   std::to_string(width) + ", neu " + run.aFName[i] + " " + run.aTyp[i] + " " +
                   std::to_string(run.aGr[i]);
    return finding;
  }
  return finding;
}

bool IndexDamaged(const std::string& folder, const std::string& file) {
  const size_t dot = file.rfind('.');
  const std::string index =
      platform::ResolvePath(folder + platform::kSeparator +
                            (dot == std::string::npos ? file : file.substr(0, dot)) + ".nsx");
  if (!platform::FileExists(index)) return false;
  try {
    xbase::NsxIndex::Open(index, false);
  } catch (const xbase::Error& e) {
    return e.kind() == xbase::ErrorKind::Corrupt;
  }
  return false;
}

}  // namespace structure

bool TFortschritt::TableChanged(const std::string& cTabPath, const std::string& cDatei,
                                const std::vector<std::string>& IndexNames) {
  const std::string table_path = cTabPath + platform::kSeparator + cDatei;
  if (Updateform.cbReorg) {
    Protokolliere(cDatei + ": Sortierbegriffe werden neu erstellt (Reorganisation gewählt)");
    tally.Expect(table_path, RunTally::Result::IndexRebuilt);
    return true;
  }
  if (Updateform.cbAll) {
    Protokolliere(cDatei + ": wird neu aufgebaut (Reorganisation gewählt)");
    tally.Expect(table_path, RunTally::Result::Rebuilt);
    return true;
  }
  if (!platform::FileExists(table_path)) {
    Protokolliere(cDatei + ": fehlt, wird angelegt");
    tally.Expect(table_path, RunTally::Result::Created);
    return true;
  }

  try {
    // In the mode the previous table left the component in.
    xbase::PointTable(TempTable, cTabPath, cDatei);
    TempTable.Open();
  } catch (const std::exception& e) {
    Protokolliere(cDatei + ": übersprungen, die Tabelle kann nicht geöffnet werden (" +
                  Protokoll::Reason(e) + ")");
    const std::string file = "DATEI " + base::UpperAscii(cDatei);
    if (InUseByAnother(e)) {
      Meldung("Update - Fehler", file + " WIRD VERWENDET, UPDATE NICHT MÖGLICH");
    } else if (Damaged(e) && structure::IndexDamaged(cTabPath, cDatei)) {
      // A reorganisation drops the index and builds it anew from the data.
      Meldung("Update - Fehler", "DER INDEX DER " + file +
                                     " IST BESCHÄDIGT, UPDATE NICHT MÖGLICH\r\n"
                                     "Ein Update mit REORGANISATION baut ihn neu auf");
    } else if (Damaged(e)) {
      // The records themselves: only the backup has them.
      Meldung("Update - Fehler", file + " IST BESCHÄDIGT, UPDATE NICHT MÖGLICH");
    } else {
      Meldung("Update - Fehler",
              WithFailureCause(file + " KANN NICHT GEÖFFNET WERDEN, UPDATE NICHT MÖGLICH", e,
                               Attempt::Open));
    }
    tally.Record(table_path, RunTally::Result::Skipped, Protokoll::Reason(e));
    return false;
  }

  const structure::Finding finding = structure::CompareOpenTable(*this, IndexNames);
  switch (finding.kind) {
    case structure::Finding::Kind::Same:
      TempTable.Close();
      Protokolliere(cDatei + ": unverändert");
      tally.Record(table_path, RunTally::Result::Unchanged);
      return false;
    case structure::Finding::Kind::MissingTags:
      // Stays open; the rebuild closes it first.
      Protokolliere(cDatei + ": wird neu aufgebaut, " + finding.text);
      tally.Expect(table_path, RunTally::Result::Rebuilt);
      return true;
    case structure::Finding::Kind::FieldCount:
    case structure::Finding::Kind::Field:
      TempTable.Close();
      Protokolliere(cDatei + ": wird neu aufgebaut, " + finding.text);
      tally.Expect(table_path, RunTally::Result::Rebuilt);
      return true;
  }
  return true;
}
