/*
 * Turns catalog entries into table descriptions and writes them to disk as dbf files. A DemoTable
 * starts in CatalogTable or is filled in by hand, may pass through OlderStructure, and ends in
 * WriteDemoTable, which asks its callbacks for values and deletion marks row by row.
 */
#include "demo_tables.h"

#include <stdexcept>
#include <variant>

#include "catalog/entry.h"
#include "platform/fs.h"
#include "xbase/environment.h"
#include "xbase/error.h"
#include "xbase/table.h"
#include "xbase/table_open.h"

namespace demo {

DemoTable CatalogTable(const std::string& request, const std::string& stem, int rows) {
  const catalog::Entry* entry = catalog::FindEntry(request);
  if (entry == nullptr) throw std::runtime_error("Keine Tabellendefinition für " + request);
  DemoTable table;
  table.stem = stem;
  table.rows = rows;
  for (const catalog::FieldSpec& field : entry->fields) {
    const xbase::FieldType type =
        xbase::FieldTypeFromLetter(std::string_view(&field.type, 1)).value();
    table.fields.push_back({std::string(field.name), type, field.width, field.decimals});
  }
  for (const catalog::TagSpec& tag : entry->tags) {
    table.tags.emplace_back(std::string(tag.name), std::string(tag.key));
  }
  return table;
}

// Drops an eighth of the fields, at least one and at most three: 10 fields lose 1, 16 lose 2, 40
// lose 3, and fewer than 4 lose none. The tags stay, even those on a dropped field; WriteDemoTable
// copes with them.
DemoTable OlderStructure(DemoTable table) {
  const size_t count = table.fields.size();
  if (count >= 4) {
    const size_t newer = std::max<size_t>(1, std::min<size_t>(3, count / 8));
    table.fields.resize(count - newer);
  }
  for (FieldDef& field : table.fields) {
    if (field.type == xbase::FieldType::Character && field.width >= 20) {
      field.width -= 5;
      break;
    }
  }
  return table;
}

int WriteDemoTable(const std::string& folder, const DemoTable& table) {
  platform::ForceDirectories(folder);
  xbase::Environment environment;
  xbase::Table dbf(environment);
  xbase::PointTable(dbf, folder, table.stem + ".dbf");
  dbf.CreateNew(folder + platform::kSeparator + table.stem, xbase::kDriverNsx,
                static_cast<int>(table.fields.size()));
  for (const FieldDef& field : table.fields) {
    dbf.CreateField(field.name, std::string(1, xbase::FieldTypeLetter(field.type)), field.width,
                    field.decimals);
  }
  dbf.CreateExec();
  dbf.SetExclusive(true);
  dbf.Open();
  for (int row = 0; row < table.rows; ++row) {
    dbf.Append();
    for (const FieldDef& field : table.fields) {
      xbase::Value value;
      if (table.override_value) value = table.override_value(row, field);
      // Null asks for the sample value, while an empty string counts as a value and leaves the
      // field blank.
      if (std::holds_alternative<xbase::Null>(value)) value = SampleValue(table.stem, row, field);
      dbf.SetValue(field.name, value);
    }
    dbf.Post();
    if (table.deleted && table.deleted(row)) dbf.Delete();
  }
  int built = 0;
  // Each tag has its own try, so one that fails is not counted and the next ones are still built.
  for (const auto& [name, key] : table.tags) {
    try {
      dbf.IndexTag("", name, key, 0, false, "");
      ++built;
    } catch (const xbase::Error&) {
      // A key on a field that the older structure lacks, or an engine without index files.
    }
  }
  dbf.Close();
  return built;
}

}  // namespace demo
