// DecideTable: the update's part of the verdict on a table: it tells the protocol, the tally
// and the user what is done with the table, and why.
#include "structure/table_decision.h"

#include "base/letters.h"
#include "platform/fs.h"
#include "run/run_context.h"
#include "structure/table_verdict.h"

namespace {

const char* const kRepairedLikeReorg =
    "Eine REORGANISATION repariert sie; dieses Update baut sie jetzt wie eine REORGANISATION "
    "aus den lesbaren Daten neu auf";
const char* const kRestoreOnly =
    "Auch eine REORGANISATION kann sie nicht lesen; nur eine Rücksicherung stellt sie wieder her";

// A table left as it is: the tally notes it, the protocol and a message say why.
void ReportSkipped(RunContext& run, const structure::Verdict& verdict,
                   const std::string& table_path, const std::string& cDatei) {
  using Skip = structure::Verdict::Skip;
  const std::string file = "DATEI " + base::UpperAscii(cDatei);
  run.tally.Record(table_path, RunTally::Result::Skipped, verdict.text);
  switch (verdict.skip) {
    case Skip::Unreadable:
      // Its header cannot be read: there are no records that a rebuild could read, and only a
      // restore brings it back.
      run.Log(cDatei + ": übersprungen, beschädigt und nicht lesbar (" + verdict.text + ")");
      run.Meldung("Update - Fehler", file + " IST BESCHÄDIGT, UPDATE NICHT MÖGLICH\r\n" +
                                         verdict.text + "\r\n" + kRestoreOnly);
      break;
    case Skip::Link:
      // Replaced at the links' target; where that cannot be done safely it is left alone rather
      // than turned into a file of its own here.
      run.Log(cDatei + ": übersprungen, die Tabelle kann nicht sicher ersetzt werden (" +
              verdict.text + ")");
      run.Meldung("Update - Fehler", file +
                                         " IST EIN VERWEIS, DER NICHT SICHER ERSETZT WERDEN KANN, "
                                         "UPDATE NICHT MÖGLICH\r\n" +
                                         verdict.text);
      break;
    case Skip::InUse:
      run.Log(cDatei +
              ": übersprungen, die Tabelle wird von einem anderen Programm "
              "verwendet (" +
              verdict.text + ")");
      run.Meldung("Update - Fehler", file + " WIRD VERWENDET, UPDATE NICHT MÖGLICH");
      break;
    case Skip::Refused:
      run.Log(cDatei + ": übersprungen, die Tabelle kann nicht ersetzt werden (" + verdict.text +
              ")");
      run.Meldung("Update - Fehler", file + " KANN NICHT ERSETZT WERDEN, UPDATE NICHT MÖGLICH" +
                                         (verdict.cause.empty() ? "" : ", " + verdict.cause) +
                                         "\r\n" + verdict.text);
      break;
    case Skip::Foreign:
      run.Log(cDatei + ": übersprungen, die Tabelle gehört nicht hierher (" + verdict.text +
              "); sie bleibt, wie sie ist");
      run.Meldung("Update - Fehler",
                  file +
                      " IST KEINE TABELLE DIESES NAMENS VON VELDRA: KEIN FELD "
                      "STIMMT MIT DER DEFINITION ÜBEREIN.\r\nSIE BLEIBT, WIE SIE "
                      "IST, UPDATE NICHT MÖGLICH.");
      break;
    case Skip::OpenFailed:
    case Skip::None:
      run.Log(cDatei + ": übersprungen, die Tabelle kann nicht geöffnet werden (" + verdict.text +
              ")");
      run.Meldung("Update - Fehler",
                  file + " KANN NICHT GEÖFFNET WERDEN, UPDATE NICHT MÖGLICH" +
                      (verdict.cause.empty() ? "\r\n" + verdict.text : ", " + verdict.cause));
      break;
  }
}

}  // namespace

namespace structure {

Decision DecideTable(RunContext& run, xbase::Table& table, const std::string& cTabPath,
                     const std::string& cDatei, const TableDefinition& definition,
                     const std::vector<std::string>& IndexNames,
                     const std::vector<xbase::IndexDef>& tags) {
  const std::string table_path = cTabPath + platform::kSeparator + cDatei;
  Decision decision;
  const Verdict verdict =
      JudgeTable(run, table, cTabPath, cDatei, definition, IndexNames, tags, decision.claim);
  // A changed table stays held until it is in place: the caller keeps the claim until then.
  decision.changed = verdict.Changes();
  using Kind = Verdict::Kind;
  switch (verdict.kind) {
    case Kind::Unchanged:
      run.Log(cDatei + ": unverändert");
      run.tally.Record(table_path, RunTally::Result::Unchanged);
      return decision;
    case Kind::Create:
      run.Log(cDatei + ": fehlt, wird angelegt");
      run.tally.Expect(table_path, RunTally::Result::Created);
      return decision;
    case Kind::IndexOnly:
      run.Log(cDatei + ": Sortierbegriffe werden neu erstellt (Reorganisation gewählt)");
      run.tally.Expect(table_path, RunTally::Result::IndexRebuilt);
      return decision;
    case Kind::Reorganise:
      run.Log(cDatei + ": wird neu aufgebaut (Reorganisation gewählt)");
      run.tally.Expect(table_path, RunTally::Result::Rebuilt);
      return decision;
    case Kind::Repair:
      // A damaged table is rebuilt from what can be read of it, as a reorganisation does.
      run.Log(cDatei + ": beschädigt (" + verdict.text +
              "), wird aus den lesbaren Daten neu aufgebaut");
      run.Meldung("Update - Fehler", "DATEI " + base::UpperAscii(cDatei) + " IST BESCHÄDIGT: " +
                                         verdict.text + "\r\n" + kRepairedLikeReorg);
      run.tally.Expect(table_path, RunTally::Result::Rebuilt);
      return decision;
    case Kind::Rebuild:
      run.Log(cDatei + ": wird neu aufgebaut, " + verdict.text);
      run.tally.Expect(table_path, RunTally::Result::Rebuilt);
      return decision;
    case Kind::Skip:
      break;
  }
  ReportSkipped(run, verdict, table_path, cDatei);
  return decision;
}

}  // namespace structure
