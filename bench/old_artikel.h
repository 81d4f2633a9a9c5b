// A large artikel table in an older structure (four fields missing, ART_MOD narrower,
// ART_LIN moved to the end), written for the benchmarks that migrate it.
#pragma once

#include <string>
#include <vector>

#include "catalog/entry.h"
#include "xbase/environment.h"
#include "xbase/table.h"

namespace {

struct Column {
  std::string name;
  char type;
  int width, decimals;
};

// Starts from the current ARTIKEL entry, so the older structure follows later changes to the
// catalog. The entry must exist and have at least four fields.
inline std::vector<Column> OldArtikel() {
  std::vector<Column> columns;
  for (const catalog::FieldSpec& f : catalog::FindEntry("ARTIKEL")->fields) {
    columns.push_back({std::string(f.name), f.type, f.width, f.decimals});
  }
  // The cut has to come before ART_LIN is moved to the end; after the move it would remove ART_LIN
  // and only three of the other fields.
  columns.resize(columns.size() - 4);
  Column lin{};
  for (auto it = columns.begin(); it != columns.end(); ++it) {
    if (it->name == "ART_MOD") it->width = 10;
    if (it->name == "ART_LIN") {
      lin = *it;
      columns.erase(it);
      // erase invalidates the iterator, so the loop must end here. ART_MOD is therefore narrowed
      // only if it stands before ART_LIN.
      break;
    }
  }
  columns.push_back(lin);
  return columns;
}

// prefix + number, built by appending (GCC 12 at -O3 warns falsely about "literal + string").
inline std::string Text(const char* prefix, long number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

inline void WriteOldArtikel(const std::string& folder, long records) {
  const std::vector<Column> columns = OldArtikel();
  xbase::Environment env;
  xbase::Table table(env);
  table.CreateNew(folder + "/artikel", xbase::kDriverNsx, static_cast<int>(columns.size()));
  for (const Column& c : columns) {
    table.CreateField(c.name, std::string(1, c.type), c.width, c.decimals);
  }
  table.CreateExec();
  table.SetDatabaseName(folder);
  table.SetTableName("artikel.dbf");
  table.SetExclusive(true);
  table.Open();
  for (long i = 1; i <= records; ++i) {
    table.Append();
    table.SetValue("ART_NR", static_cast<double>(i));
    // The different moduli make the fields repeat at different intervals: record 12345 gets "L26",
    // "Linie 189", 23.45 for ART_EK and 123.45 for ART_VK.
    table.SetValue("ART_LNAM", Text("L", i % 97));
    table.SetValue("ART_LIN", Text("Linie ", i % 1013));
    table.SetValue("ART_MOD", Text("Modell ", i % 7919));
    table.SetValue("ART_EK", static_cast<double>(i % 10000) / 100.0);
    table.SetValue("ART_VK", static_cast<double>(i % 20000) / 100.0);
    table.SetValue("ART_DAT", xbase::Date{2451545 + static_cast<int32_t>(i % 9000)});
    // Adding the record number to a 13-digit base gives each record a different text of equal
    // length.
    table.SetValue("SCANCODE", std::to_string(4000000000000L + i));
    table.Post();
  }
  table.Close();
}

}  // namespace
