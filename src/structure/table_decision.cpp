// TableChanged: does a table on disk differ from the field-definition buffer? What the update
// does with the verdict, told to the protocol, the tally and the user.
#include "base/letters.h"
#include "platform/fs.h"
#include "run/fortschritt.h"
#include "structure/table_verdict.h"

namespace {

const char* const kRepairedLikeReorg =
    "Eine REORGANISATION repariert sie; dieses Update baut sie jetzt wie eine REORGANISATION "
    "aus den lesbaren Daten neu auf";
const char* const kRestoreOnly =
    "Auch eine REORGANISATION kann sie nicht lesen; nur eine Rücksicherung stellt sie wieder her";

}  // namespace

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
