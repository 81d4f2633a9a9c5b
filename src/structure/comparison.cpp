// TableChanged: does a table on disk differ from the field-definition buffer?
#include "structure/comparison.h"

#include "structure/table_verdict.h"

#include "base/letters.h"
#include "platform/fs.h"
#include "run/fortschritt.h"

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

}  // namespace structure

bool TFortschritt::TableChanged(const std::string& cTabPath, const std::string& cDatei,
                                const std::vector<std::string>& IndexNames,
                                const std::vector<xbase::IndexDef>& tags) {
  const std::string table_path = cTabPath + platform::kSeparator + cDatei;
  const std::string file = "DATEI " + base::UpperAscii(cDatei);
  xbase::TableClaim claim;
  const structure::Verdict verdict =
      structure::JudgeTable(*this, cTabPath, cDatei, IndexNames, tags, claim);
  // The table stays held until it is in place (the driver lets the claims go at the next table).
  if (verdict.Changes()) claims.push_back(std::move(claim));
  using Kind = structure::Verdict::Kind;
  using Skip = structure::Verdict::Skip;
  switch (verdict.kind) {
    case Kind::Unchanged:
      Protokolliere(cDatei + ": unverändert");
      tally.Record(table_path, RunTally::Result::Unchanged);
      return false;
    case Kind::Create:
      Protokolliere(cDatei + ": fehlt, wird angelegt");
      tally.Expect(table_path, RunTally::Result::Created);
      return true;
    case Kind::IndexOnly:
      Protokolliere(cDatei + ": Sortierbegriffe werden neu erstellt (Reorganisation gewählt)");
      tally.Expect(table_path, RunTally::Result::IndexRebuilt);
      return true;
    case Kind::Reorganise:
      Protokolliere(cDatei + ": wird neu aufgebaut (Reorganisation gewählt)");
      tally.Expect(table_path, RunTally::Result::Rebuilt);
      return true;
    case Kind::Repair:
      // A damaged table is rebuilt from what can be read of it, as a reorganisation does.
      Protokolliere(cDatei + ": beschädigt (" + verdict.text +
                    "), wird aus den lesbaren Daten neu aufgebaut");
      Meldung("Update - Fehler",
              file + " IST BESCHÄDIGT: " + verdict.text + "\r\n" + kRepairedLikeReorg);
      tally.Expect(table_path, RunTally::Result::Rebuilt);
      return true;
    case Kind::Rebuild:
      Protokolliere(cDatei + ": wird neu aufgebaut, " + verdict.text);
      tally.Expect(table_path, RunTally::Result::Rebuilt);
      return true;
    case Kind::Skip:
      break;
  }
  tally.Record(table_path, RunTally::Result::Skipped, verdict.text);
  switch (verdict.skip) {
    case Skip::Unreadable:
      // Its header cannot be read: there are no records that a rebuild could read, and only a
      // restore brings it back.
      Protokolliere(cDatei + ": übersprungen, beschädigt und nicht lesbar (" + verdict.text + ")");
      Meldung("Update - Fehler", file + " IST BESCHÄDIGT, UPDATE NICHT MÖGLICH\r\n" + verdict.text +
                                     "\r\n" + kRestoreOnly);
      break;
    case Skip::Link:
      // Replaced at the links' target; where that cannot be done safely it is left alone rather
      // than turned into a file of its own here.
      Protokolliere(cDatei + ": übersprungen, die Tabelle kann nicht sicher ersetzt werden (" +
                    verdict.text + ")");
      Meldung("Update - Fehler", file +
                                     " IST EIN VERWEIS, DER NICHT SICHER ERSETZT WERDEN KANN, "
                                     "UPDATE NICHT MÖGLICH\r\n" +
                                     verdict.text);
      break;
    case Skip::InUse:
      Protokolliere(cDatei +
                    ": übersprungen, die Tabelle wird von einem anderen Programm "
                    "verwendet (" +
                    verdict.text + ")");
      Meldung("Update - Fehler", file + " WIRD VERWENDET, UPDATE NICHT MÖGLICH");
      break;
    case Skip::Refused:
      Protokolliere(cDatei + ": übersprungen, die Tabelle kann nicht ersetzt werden (" +
                    verdict.text + ")");
      Meldung("Update - Fehler", file + " KANN NICHT ERSETZT WERDEN, UPDATE NICHT MÖGLICH" +
                                     (verdict.cause.empty() ? "" : ", " + verdict.cause) + "\r\n" +
                                     verdict.text);
      break;
    case Skip::Foreign:
      Protokolliere(cDatei + ": übersprungen, die Tabelle gehört nicht hierher (" + verdict.text +
                    "); sie bleibt, wie sie ist");
      Meldung("Update - Fehler", file +
                                     " IST KEINE TABELLE DIESES NAMENS VON VELDRA: KEIN FELD "
                                     "STIMMT MIT DER DEFINITION ÜBEREIN.\r\nSIE BLEIBT, WIE SIE "
                                     "IST, UPDATE NICHT MÖGLICH.");
      break;
    case Skip::OpenFailed:
    case Skip::None:
      Protokolliere(cDatei + ": übersprungen, die Tabelle kann nicht geöffnet werden (" +
                    verdict.text + ")");
      Meldung("Update - Fehler",
              file + " KANN NICHT GEÖFFNET WERDEN, UPDATE NICHT MÖGLICH" +
                  (verdict.cause.empty() ? "\r\n" + verdict.text : ", " + verdict.cause));
      break;
  }
  return false;
}
