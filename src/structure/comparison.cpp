// TableChanged: does a table on disk differ from the field-definition buffer?
#include "structure/comparison.h"

#include "structure/repair_text.h"
#include "xbase/salvage_read.h"
#include "xbase/table_files.h"

#include "base/letters.h"
#include "platform/fs.h"
#include "run/failure_cause.h"
#include "run/fortschritt.h"
#include "xbase/error.h"
#include "xbase/table_open.h"

namespace {

const char* const kRepairedLikeReorg =
    "Eine REORGANISATION repariert sie; dieses Update baut sie jetzt wie eine REORGANISATION "
    "aus den lesbaren Daten neu auf";
const char* const kRestoreOnly =
    "Auch eine REORGANISATION kann sie nicht lesen; nur eine Rücksicherung stellt sie wieder her";

}  // namespace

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

std::optional<std::string> UnreadableHeader(const std::string& folder, const std::string& file) {
  try {
    xbase::ScanDataFile(folder, file);
  } catch (const xbase::Error& e) {
    if (e.kind() == xbase::ErrorKind::Corrupt) return std::string(e.what());
  }
  return std::nullopt;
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
  const std::string file = "DATEI " + base::UpperAscii(cDatei);
  // A table whose header cannot be read has no records that a rebuild could read: it stays as
  // it is, and only a restore brings it back.
  auto unrepairable = [&](const std::string& damage) {
    Protokolliere(cDatei + ": übersprungen, beschädigt und nicht lesbar (" + damage + ")");
    Meldung("Update - Fehler",
            file + " IST BESCHÄDIGT, UPDATE NICHT MÖGLICH\r\n" + damage + "\r\n" + kRestoreOnly);
    tally.Record(table_path, RunTally::Result::Skipped, damage);
    return false;
  };
  // A table whose files are symbolic links is replaced at the links' target; where that cannot
  // be done safely it is left alone rather than turned into a file of its own here.
  const std::string link_problem = xbase::TableFiles::Locate(cTabPath, cDatei).link_problem();
  if (!link_problem.empty()) {
    Protokolliere(cDatei + ": übersprungen, die Tabelle kann nicht sicher ersetzt werden (" +
                  link_problem + ")");
    Meldung("Update - Fehler", file +
                                   " IST EIN VERWEIS, DER NICHT SICHER ERSETZT WERDEN KANN, "
                                   "UPDATE NICHT MÖGLICH\r\n" +
                                   link_problem);
    tally.Record(table_path, RunTally::Result::Skipped, link_problem);
    return false;
  }
  const bool exists = platform::FileExists(table_path);
  const std::optional<std::string> unreadable =
      exists ? structure::UnreadableHeader(cTabPath, cDatei) : std::nullopt;
  if (Updateform.cbAll) {
    if (unreadable) return unrepairable(*unreadable);
    Protokolliere(cDatei + ": wird neu aufgebaut (Reorganisation gewählt)");
    tally.Expect(table_path, RunTally::Result::Rebuilt);
    return true;
  }
  if (!exists) {
    Protokolliere(cDatei + ": fehlt, wird angelegt");
    tally.Expect(table_path, RunTally::Result::Created);
    return true;
  }
  if (unreadable) return unrepairable(*unreadable);

  // A damaged table is rebuilt from what can be read of it, as a reorganisation does.
  auto repair = [&](const std::string& damage) {
    Protokolliere(cDatei + ": beschädigt (" + damage +
                  "), wird aus den lesbaren Daten neu aufgebaut");
    Meldung("Update - Fehler", file + " IST BESCHÄDIGT: " + damage + "\r\n" + kRepairedLikeReorg);
    tally.Expect(table_path, RunTally::Result::Rebuilt);
    return true;
  };
  try {
    // In the mode the previous table left the component in.
    xbase::PointTable(TempTable, cTabPath, cDatei);
    TempTable.Open();
  } catch (const std::exception& e) {
    if (Damaged(e)) {
      TempTable.Close();
      return repair(Protokoll::Reason(e));
    }
    Protokolliere(cDatei + ": übersprungen, die Tabelle kann nicht geöffnet werden (" +
                  Protokoll::Reason(e) + ")");
    if (InUseByAnother(e)) {
      Meldung("Update - Fehler", file + " WIRD VERWENDET, UPDATE NICHT MÖGLICH");
    } else {
      Meldung("Update - Fehler",
              WithFailureCause(file + " KANN NICHT GEÖFFNET WERDEN, UPDATE NICHT MÖGLICH", e,
                               Attempt::Open));
    }
    tally.Record(table_path, RunTally::Result::Skipped, Protokoll::Reason(e));
    return false;
  }

  // What the open lets through: whole records behind the header's count, a cut-off record.
  const std::vector<std::string> damage =
      structure::DataFileRepairs(xbase::ScanDataFile(cTabPath, cDatei));
  if (!damage.empty()) {
    std::string text;
    for (const std::string& d : damage) text += (text.empty() ? "" : "; ") + d;
    TempTable.Close();
    return repair(text);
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
