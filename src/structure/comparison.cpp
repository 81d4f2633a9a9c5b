// CompareOpenTable: does an open table differ from its definition?
#include "structure/comparison.h"

#include "base/letters.h"

namespace structure {

// Runs three checks in a fixed order and returns at the first that fails, so a Finding names one
// kind of difference. The field count must come first: the loop over the fields takes its
// positions from the definition, and only equal counts keep them in range for the table. When
// nothing differs, the default Finding goes back, Same with an empty text.
Finding CompareOpenTable(xbase::Table& table, const TableDefinition& definition,
                         const std::vector<std::string>& IndexNames) {
  Finding finding;
  const int fields = static_cast<int>(definition.size());

  const int count = table.FieldCount();
  if (count != fields) {
    finding.kind = Finding::Kind::FieldCount;
    finding.text = "die Tabelle hat " + std::to_string(count) + " Felder, die Definition " +
                   std::to_string(fields);
    return finding;
  }

  std::string missing;
  for (const std::string& name : IndexNames) {
    if (name.empty() || HasTag(table, name)) continue;
    // Absent tags A and B give "A, B".
    missing += (missing.empty() ? "" : ", ") + name;
  }
  if (!missing.empty()) {
    finding.kind = Finding::Kind::MissingTags;
    finding.text = "Sortierbegriff fehlt: " + missing;
    return finding;
  }

  for (int i = 0; i < fields; ++i) {
    const FieldDefinition& wanted = definition[static_cast<size_t>(i)];
    const std::string name = table.FieldName(i);
    // The letter serves the message only; the comparison uses the layout's type at the same
    // position.
    const std::string type = table.FieldType(name);
    const int width = table.FieldWidth(name);
    const xbase::FieldType kind = table.Layout().fields()[static_cast<size_t>(i)].type;
    if (base::UpperAscii(wanted.name) == base::UpperAscii(name) &&
        xbase::FieldTypeFromLetter(wanted.type) == kind && width == wanted.width) {
      continue;
    }
    finding.kind = Finding::Kind::Field;
    // Positions are shown from 1, so i = 0 reads "Feld 1".
    finding.text = "Feld " + std::to_string(i + 1) + ": bisher " + name + " " + type + " " +
                   std::to_string(width) + ", neu " + wanted.name + " " + wanted.type + " " +
                   std::to_string(wanted.width);
    return finding;
  }
  return finding;
}

}  // namespace structure
