// The field-definition buffer (nPos and the four parallel arrays) and the index-tag requests
// on the working table TempTable.
#include "base/letters.h"
#include "run/fortschritt.h"
#include "xbase/error.h"

void TFortschritt::InitFD() {
  for (std::string& name : aFName) name.clear();
  nPos = 0;
}

void TFortschritt::AddFD(const std::string& cFName, const std::string& typ, int nGr, int nGrNK) {
  // The arrays have 501 slots; a definition beyond them is refused before anything is
  // written, so a faulty definition can never overwrite the run's other state.
  if (nPos < 0 || nPos >= kFDSlots) {
    throw xbase::Error(xbase::ErrorKind::Definition,
                       "Die Felddefinition ist voll: eine Tabelle kann höchstens " +
                           std::to_string(kFDSlots) + " Felder haben (Feld " + cFName +
                           " abgewiesen).");
  }
  aFName[nPos] = cFName;
  aTyp[nPos] = typ;
  aGr[nPos] = static_cast<int16_t>(nGr);
  aGrNK[nPos] = static_cast<int16_t>(nGrNK);
  ++nPos;
}

void TFortschritt::AddNewIndex(const std::string& cName, const std::string& cFields, int nOptions) {
  AddNewIndexes({NewIndex{cName, cFields, nOptions}});
}

void TFortschritt::AddNewIndexes(const std::vector<NewIndex>& requests) {
  // Options: 0 ascending, 1 descending; any other value asks for nothing. Empty index file
  // name: the production index named like the table; never unique. Records marked deleted
  // stay out of every tag.
  std::vector<xbase::IndexDef> tags;
  for (const NewIndex& request : requests) {
    if (request.nOptions != 0 && request.nOptions != 1) continue;
    tags.push_back(xbase::IndexDef{request.cName, request.cFields, kTagCondition,
                                   request.nOptions == 1, false});
  }
  if (tags.empty()) return;
  // The build moves the record bar (TableEnv.build_progress); the step names each tag, the
  // first one also while the records are read for all of them; a failure leaves the failing
  // tag's name standing.
  SetSchritt("Sortierbegriffe: " + tags[0].name);
  TempTable.IndexTags("", tags, [&](size_t tag) {
    if (tag == 0) return;
    SetSchritt("");
    SetSchritt("Sortierbegriffe: " + tags[tag].name);
  });
  SetSchritt("");
}

bool TFortschritt::IndexVorhanden(const std::string& cName) {
  const std::string wanted = base::UpperAscii(cName);
  for (const xbase::IndexDef& def : TempTable.IndexDefs()) {
    if (base::UpperAscii(def.name) == wanted) return true;
  }
  return false;
}
