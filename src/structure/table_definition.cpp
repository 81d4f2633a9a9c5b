// The field definitions of a table, and the tag requests on a new table.
#include "structure/table_definition.h"

#include "base/letters.h"
#include "run/run_context.h"
#include "xbase/error.h"

namespace structure {

void AddField(TableDefinition& definition, const std::string& name, const std::string& type,
              int width, int decimals) {
  // A definition beyond the limit is refused before anything is written.
  if (definition.size() >= static_cast<size_t>(kMaxFields)) {
    throw xbase::Error(xbase::ErrorKind::Definition,
                       "Die Felddefinition ist voll: eine Tabelle kann höchstens " +
                           std::to_string(kMaxFields) + " Felder haben (Feld " + name +
                           " abgewiesen).");
  }
  definition.push_back(
      FieldDefinition{name, type, static_cast<int16_t>(width), static_cast<int16_t>(decimals)});
}

void AddNewIndexes(RunContext& run, xbase::Table& table, const std::vector<NewIndex>& requests) {
  // Empty index file name: the production index named like the table; never unique. Records
  // marked deleted stay out of every tag.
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
  run.SetStep("Sortierbegriffe: " + tags[0].name);
  table.IndexTags("", tags, [&](size_t tag) {
    if (tag == 0) return;
    run.SetStep("");
    run.SetStep("Sortierbegriffe: " + tags[tag].name);
  });
  run.SetStep("");
}

bool HasTag(xbase::Table& table, const std::string& cName) {
  const std::string wanted = base::UpperAscii(cName);
  for (const xbase::IndexDef& def : table.IndexDefs()) {
    if (base::UpperAscii(def.name) == wanted) return true;
  }
  return false;
}

}  // namespace structure
