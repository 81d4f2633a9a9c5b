// TFortschritt: one update run under the names the shop's developers know. It is the run
// context (run/run_context.h) of the run, plus the table component the run's tables are worked
// on with, the table list and the client and place tables of the walk. Its procedures forward to
// the layers that do the work, each handing over what it needs as parameters and taking back
// what it produces; docs/architecture.md ("Names") lists which name does what.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "run/main_window_host.h"
#include "run/run_context.h"
#include "structure/table_definition.h"
#include "xbase/table.h"
#include "xbase/table_claim.h"

class TFortschritt : public RunContext {
 public:
  TFortschritt(TUpdateform& form, platform::ProgressView& view);
  ~TFortschritt();
  TFortschritt(const TFortschritt&) = delete;
  TFortschritt& operator=(const TFortschritt&) = delete;

  // ---- The run ----
  // Carries out the run on the first activation only; a later activation does nothing.
  void FormActivate();
  bool Running() const { return running_; }
  bool Finished() const { return finished_; }
  // A failure that no step caught ended the run early (the close button was not shown).
  bool Failed() const { return failed_; }
  // How the run ended, for the main window.
  RunOutcome Outcome() const {
    if (!finished_) return RunOutcome::EndedByFailure;
    if (declined_) return RunOutcome::NotStarted;
    return tally.WithProblems() ? RunOutcome::FinishedWithProblems : RunOutcome::Finished;
  }
  // The structure update, the check pass or the price list run, as the main window chose.
  void DateiStruUp(bool lCreate);

  // ---- Files: deployment, backups, old copies (files/file_operations.h) ----
  void CopyFiles(const std::string& cZPfad, const std::string& cZDatei);
  void CheckAndCopyFile(const std::string& cQPfad, const std::string& cZPfad,
                        const std::string& cDatei, bool lOverWrite, bool lMeldung);
  void DateiSichern(const std::string& cDatei, const std::string& cTabPath);
  void DateiAltLoeschen(const std::string& cDatei);
  // Clears Updateform.lOld when the copy was not made.
  void DateiNachAlt(const std::string& cDatei, const std::string& cTabPath,
                    const std::string& cAltPath);

  // ---- One table: definition, verdict, rebuild, migration ----
  // The definition that TableChanged, CreateOneTable and CreateOneTableFil take (the catalog's
  // UpdateTable hands its own to the structure layer instead).
  structure::TableDefinition definition;
  static constexpr int kFDSlots = structure::kMaxFields;
  void InitFD();
  void AddFD(const std::string& cFName, const std::string& typ, int nGr, int nGrNK);
  static constexpr const char* kTagCondition = structure::kTagCondition;
  using NewIndex = structure::NewIndex;
  // The tags on TempTable.
  void AddNewIndex(const std::string& cName, const std::string& cFields, int nOptions);
  void AddNewIndexes(const std::vector<NewIndex>& requests);
  bool IndexVorhanden(const std::string& cName);
  // `tags`: the definitions of the tags of IndexNames, against which the index is checked. A
  // changed table stays claimed (claims) until the walk puts it in place.
  bool TableChanged(const std::string& cTabPath, const std::string& cDatei,
                    const std::vector<std::string>& IndexNames,
                    const std::vector<xbase::IndexDef>& tags = {});
  // Old copies into cOldPath (CreateOneTableFil: into cAltPath).
  void CreateOneTable(const std::string& cTabPath, const std::string& cDatei);
  void CreateOneTableFil(const std::string& cTabPath, const std::string& cDatei,
                         const std::string& cAltPath);
  // The records of the old copy in cOldPath into the new table open in TempTable.
  void SaetzeInNeueStruktur(const std::string& cDatei);
  // The catalog's update of one requested table (catalog/update_table.h); lCreate is handed
  // on by the driver and not used.
  bool ErstelleDatei(const std::string& cTabPath, const std::string& cDatei, bool lCreate);

  // ---- Glass price lists (prices/) ----
  void PreisReorg();
  // A new empty table in TempTable with the fields of `Table`.
  void TempTableErzeugen(xbase::Table& Table, const std::string& cQPfad, const std::string& cDatei);

  // ---- The walk's state ----
  // The tables of the slot in hand that the run holds against other programs (see
  // xbase/table_claim.h) until they are in place; let go when the next slot begins.
  std::vector<xbase::TableClaim> claims;
  // The branch folders whose settings table this run has judged already.
  std::set<std::string> branch_tables_done;
  // The table list of the structure update.
  static constexpr int kTableSlots = 134;
  std::array<std::string, kTableSlots> aDatei;
  // The component the tables of the walk are judged, rebuilt and put in place with (a rebuilt
  // table is put in place when it closes), and the place-name table.
  xbase::Table TempTable, OrteTable;

 private:
  bool activated_ = false;
  bool running_ = false;
  bool finished_ = false;
  bool failed_ = false;
  bool declined_ = false;  // the run's own question was answered No: nothing was done
};
