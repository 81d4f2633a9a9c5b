// ErstelleDatei: brings one requested table of one data folder up to its catalog entry.
#include "base/letters.h"
#include "catalog/definition.h"
#include "platform/fs.h"
#include "run/fortschritt.h"

namespace catalog {

void LoadFields(TFortschritt& run, const Entry& entry) {
  run.InitFD();
  for (const FieldSpec& field : entry.fields) {
    run.AddFD(std::string(field.name), std::string(1, field.type), field.width, field.decimals);
  }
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
    tags.push_back({std::string(tag.name), std::string(tag.key), TFortschritt::kTagCondition,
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

// The entry's tags on the table in TempTable, then the step the entry asks for after them.
void AddTags(TFortschritt& run, const catalog::Entry& entry, const std::string& stem) {
  std::vector<TFortschritt::NewIndex> tags;
  for (const catalog::TagSpec& tag : entry.tags) {
    tags.push_back({std::string(tag.name), std::string(tag.key), tag.descending ? 1 : 0});
  }
  run.AddNewIndexes(tags);
  if (!entry.tags.empty()) {
    run.Protokolliere(stem + ".dbf: " + std::to_string(entry.tags.size()) +
                      " Sortierbegriffe erstellt");
  }
  // The step after the tags may complete the replacement (files flushed, swapped): the
  // window gets its turn before it.
  run.ProcessMessages();
  AfterRebuildStep(run.TempTable, entry.after);
}

}  // namespace

bool TFortschritt::ErstelleDatei(const std::string& cTabPath, const std::string& cDatei,
                                 bool /*lCreate: handed on by the driver, not used*/) {
  const std::string request = base::UpperAscii(cDatei);
  bool result = false;
  const catalog::Entry* entry = catalog::FindEntry(request);
  if (entry == nullptr) return result;

  catalog::LoadFields(*this, *entry);
  const std::string stem = catalog::FileStem(*entry, request);
  if (TableChanged(cTabPath, stem + ".dbf", catalog::TagNames(*entry),
                   catalog::TagDefinitions(*entry))) {
    result = true;
    CreateOneTable(cTabPath, stem);
    // A failed rebuild was reported and counted; the table stayed as it was, its index with it.
    if (TempTable.Active()) AddTags(*this, *entry, stem);
  }

  if (entry->branch_step) {
    // The branches keep a copy of the settings table; it is brought along with the main one,
    // with the definition still in the buffer, without tags.
    const std::pair<const std::string*, const std::string*> branches[] = {
        {&Updateform.edFilialPfad1, &Updateform.edOldFil1},
        {&Updateform.edFilialPfad2, &Updateform.edOldFil2}};
    for (const auto& [folder, old_folder] : branches) {
      if (!platform::FileExists(*folder + platform::kSeparator + "vardat.dbf")) continue;
      // The table list requests the settings table by several names, in every data folder:
      // a branch's copy is judged once per run (a table in use is named once, not each time).
      if (!branch_tables_done.insert(platform::ResolvePath(*folder)).second) continue;
      Protokolliere("Filiale " + *folder + ":");
      SetSchritt("Filiale: " + *folder);
      if (TableChanged(*folder, "vardat.dbf", {std::string()})) {
        result = true;
        CreateOneTableFil(*folder, "vardat", *old_folder);
      }
    }
  }
  return result;
}
