// TFortschritt's procedures: each forwards to the layer that does the work. FormActivate is in
// update/run.cpp, DateiStruUp in update/driver.cpp.
#include "update/fortschritt.h"

#include "catalog/update_table.h"
#include "files/file_operations.h"
#include "prices/preis_reorg.h"
#include "prices/price_tables.h"
#include "structure/migration.h"
#include "structure/rebuild.h"
#include "structure/table_decision.h"

TFortschritt::TFortschritt(TUpdateform& form, platform::ProgressView& view)
    : RunContext(form, view), TempTable(TableEnv), OrteTable(TableEnv) {}

TFortschritt::~TFortschritt() = default;

void TFortschritt::CopyFiles(const std::string& cZPfad, const std::string& cZDatei) {
  files::DeployFile(*this, cZPfad, cZDatei);
}

void TFortschritt::CheckAndCopyFile(const std::string& cQPfad, const std::string& cZPfad,
                                    const std::string& cDatei, bool lOverWrite, bool lMeldung) {
  files::CopyOneFile(*this, cQPfad, cZPfad, cDatei, lOverWrite, lMeldung);
}

void TFortschritt::DateiSichern(const std::string& cDatei, const std::string& cTabPath) {
  files::BackUpFile(*this, cDatei, cTabPath);
}

void TFortschritt::DateiAltLoeschen(const std::string& cDatei) {
  files::DeleteOldCopy(*this, cDatei);
}

void TFortschritt::DateiNachAlt(const std::string& cDatei, const std::string& cTabPath,
                                const std::string& cAltPath) {
  if (!files::CopyToOldFolder(*this, cDatei, cTabPath, cAltPath)) Updateform.lOld = false;
}

void TFortschritt::InitFD() {
  definition.clear();
}

void TFortschritt::AddFD(const std::string& cFName, const std::string& typ, int nGr, int nGrNK) {
  structure::AddField(definition, cFName, typ, nGr, nGrNK);
}

void TFortschritt::AddNewIndex(const std::string& cName, const std::string& cFields, int nOptions) {
  structure::AddNewIndexes(*this, TempTable, {NewIndex{cName, cFields, nOptions}});
}

void TFortschritt::AddNewIndexes(const std::vector<NewIndex>& requests) {
  structure::AddNewIndexes(*this, TempTable, requests);
}

bool TFortschritt::IndexVorhanden(const std::string& cName) {
  return structure::HasTag(TempTable, cName);
}

bool TFortschritt::TableChanged(const std::string& cTabPath, const std::string& cDatei,
                                const std::vector<std::string>& IndexNames,
                                const std::vector<xbase::IndexDef>& tags) {
  structure::Decision decision =
      structure::DecideTable(*this, TempTable, cTabPath, cDatei, definition, IndexNames, tags);
  if (decision.changed) claims.push_back(std::move(decision.claim));
  return decision.changed;
}

void TFortschritt::CreateOneTable(const std::string& cTabPath, const std::string& cDatei) {
  structure::RebuildTable(*this, TempTable, cTabPath, cDatei, definition, cOldPath);
}

void TFortschritt::CreateOneTableFil(const std::string& cTabPath, const std::string& cDatei,
                                     const std::string& cAltPath) {
  structure::RebuildTable(*this, TempTable, cTabPath, cDatei, definition, cAltPath);
}

void TFortschritt::SaetzeInNeueStruktur(const std::string& cDatei) {
  structure::MigrateRecords(*this, TempTable, cOldPath, cDatei);
}

bool TFortschritt::ErstelleDatei(const std::string& cTabPath, const std::string& cDatei,
                                 bool /*lCreate*/) {
  return catalog::UpdateTable(*this, TempTable, cTabPath, cOldPath, cDatei, claims,
                              branch_tables_done);
}

void TFortschritt::PreisReorg() {
  prices::ReorganisePriceLists(*this);
}

void TFortschritt::TempTableErzeugen(xbase::Table& Table, const std::string& cQPfad,
                                     const std::string& cDatei) {
  prices::CreateEmptyCopy(TempTable, Table, cQPfad, cDatei);
}
