// UpdateTable: brings one requested table of one data folder up to its catalog entry.
#include "catalog/update_table.h"

#include "base/letters.h"
#include "catalog/definition.h"
#include "platform/fs.h"
#include "run/run_context.h"
#include "structure/rebuild.h"
#include "structure/table_decision.h"

namespace catalog {

structure::TableDefinition Definition(const Entry& entry) {
  structure::TableDefinition definition;
  for (const FieldSpec& field : entry.fields) {
    structure::AddField(definition, std::string(field.name), std::string(1, field.type),
                        field.width, field.decimals);
  }
  return definition;
}

std::vector<std::string> TagNames(const Entry& entry) {
  std::vector<std::string> names;
  for (const TagSpec& tag : entry.tags) names.emplace_back(tag.name);
  if (names.empty()) names.emplace_back();
  return names;
}

std::vector<xbase::IndexDef> TagDefinitions(const Entry& entry) {
  std::vector<xbase::IndexDef> tags;
  for (const TagSpec& tag : entry.tags) {
    tags.push_back({std::string(tag.name), std::string(tag.key), structure::kTagCondition,
                    tag.descending, false});
  }
  return tags;
}

std::string FileStem(const Entry& entry, const std::string& upper_request) {
  return entry.stem.empty() ? upper_request : std::string(entry.stem);
}

}  // namespace catalog

namespace {

void AfterRebuildStep(xbase::Table& table, catalog::AfterRebuild step) {
  switch (step) {
    case catalog::AfterRebuild::None:
      break;
    case catalog::AfterRebuild::Activate:
      table.SetActive(true);
      break;
    case catalog::AfterRebuild::ReopenShared:
      table.SetActive(false);
      table.SetExclusive(false);
      table.SetActive(true);
      break;
  }
}

// The entry's tags on `table`, then the step the entry asks for after them.
void AddTags(RunContext& run, xbase::Table& table, const catalog::Entry& entry,
             const std::string& stem) {
  std::vector<structure::NewIndex> tags;
  for (const catalog::TagSpec& tag : entry.tags) {
    tags.push_back({std::string(tag.name), std::string(tag.key), tag.descending ? 1 : 0});
  }
  structure::AddNewIndexes(run, table, tags);
  if (!entry.tags.empty()) {
    run.Log(stem + ".dbf: " + std::to_string(entry.tags.size()) + " Sortierbegriffe erstellt");
  }
  // The step after the tags may complete the replacement (files flushed, swapped): the
  // window gets its turn before it.
  run.ProcessMessages();
  AfterRebuildStep(table, entry.after);
}

}  // namespace

namespace catalog {

bool UpdateTable(RunContext& run, xbase::Table& table, const std::string& cTabPath,
                 const std::string& old_folder, const std::string& cDatei,
                 std::vector<xbase::TableClaim>& claims,
                 std::set<std::string>& branch_tables_done) {
  const std::string request = base::UpperAscii(cDatei);
  bool result = false;
  const Entry* entry = FindEntry(request);
  if (entry == nullptr) return result;

  const structure::TableDefinition definition = Definition(*entry);
  const std::string stem = FileStem(*entry, request);
  structure::Decision decision = structure::DecideTable(
      run, table, cTabPath, stem + ".dbf", definition, TagNames(*entry), TagDefinitions(*entry));
  if (decision.changed) {
    claims.push_back(std::move(decision.claim));
    result = true;
    structure::RebuildTable(run, table, cTabPath, stem, definition, old_folder);
    // A failed rebuild was reported and counted; the table stayed as it was, its index with it.
    if (table.Active()) AddTags(run, table, *entry, stem);
  }

  if (entry->branch_step) {
    // The branches keep a copy of the settings table; it is brought along with the main one,
    // with the same definition, without tags.
    const std::pair<const std::string*, const std::string*> branches[] = {
        {&run.Updateform.edFilialPfad1, &run.Updateform.edOldFil1},
        {&run.Updateform.edFilialPfad2, &run.Updateform.edOldFil2}};
    for (const auto& [folder, branch_old_folder] : branches) {
      if (!platform::FileExists(*folder + platform::kSeparator + "vardat.dbf")) continue;
      // The table list requests the settings table by several names, in every data folder:
      // a branch's copy is judged once per run (a table in use is named once, not each time).
      if (!branch_tables_done.insert(platform::ResolvePath(*folder)).second) continue;
      run.Log("Filiale " + *folder + ":");
      run.SetStep("Filiale: " + *folder);
      structure::Decision branch = structure::DecideTable(run, table, *folder, "vardat.dbf",
                                                          definition, {std::string()}, {});
      if (branch.changed) {
        claims.push_back(std::move(branch.claim));
        result = true;
        structure::RebuildTable(run, table, *folder, "vardat", definition, *branch_old_folder);
      }
    }
  }
  return result;
}

}  // namespace catalog
