// CompareOpenTable: does an open table differ from the field-definition buffer?
#include "structure/comparison.h"

#include "base/letters.h"
#include "run/fortschritt.h"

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
