#include "chain_store.h"

#include <algorithm>
#include <cmath>

#include "demo_tables.h"
#include "installation.h"
#include "platform/fs.h"

namespace demo {

namespace {

using xbase::FieldType;

struct SizedTable {
  const char* request;
  const char* stem;
  long rows;  // at factor 1
};

// The main folder: articles, customers (addresses), customer orders and the cash journal at
// the sizes of a large chain, the rest of the demo's tables at a shop's size. At factor 1 the
// installation holds about 1 GB (an order record is 2 KB, a cash record 750 bytes).
constexpr SizedTable kMainTables[] = {
    {"ARTIKEL", "artikel", 200000},
    {"ADRESSEN", "adressen", 100000},
    {"AUFKUND", "aufkund", 100000},
    {"KASSE", "kasse", 500000},
    {"ARZT", "arzt", 400},
    {"LIEFER", "liefer", 300},
    {"NACHFRAG", "nachfrag", 3000},
    {"AGENDA", "agenda", 8000},
    {"GLTYP", "gltyp", 500},
    {"GLPREIS", "glpreis", 6000},
    {"BMP", "bmp", 2},
};
// Each client folder: a smaller shop of the chain.
constexpr SizedTable kClientTables[] = {
    {"ARTIKEL", "artikel", 20000},
    {"ADRESSEN", "adressen", 10000},
    {"AUFKUND", "aufkund", 10000},
    {"KASSE", "kasse", 50000},
};
constexpr const char* kClients[][2] = {
    {"M02", "Optik Schäfer Zweigstelle Nord"},
    {"M03", "Optik Schäfer Zweigstelle Süd"},
    {"M04", "Optik Schäfer Zweigstelle Ost"},
};

constexpr int kMemoOneIn = 4;      // a memo field holds text in about one record of four
constexpr int kDeletedOneIn = 50;  // about one record of fifty is marked deleted

// A fixed pseudo-random number for a table's key and a row.
uint32_t Hash(const std::string& key, int row) {
  uint32_t h = 2166136261u;
  for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  h ^= static_cast<uint32_t>(row) * 2654435761u;
  h ^= h >> 16;
  h *= 2246822519u;
  h ^= h >> 13;
  return h;
}

long Scaled(long rows, double factor) {
  return std::max(1L, std::lround(static_cast<double>(rows) * factor));
}

// The table in its older structure with values of this seed: `where` tells tables of the same
// name in different folders apart.
long WriteTable(const std::string& folder, const std::string& where, const SizedTable& sized,
                const ChainStoreSize& size) {
  const DemoTable full =
      CatalogTable(sized.request, sized.stem, static_cast<int>(Scaled(sized.rows, size.factor)));
  DemoTable table = OlderStructure(full);
  // The chain's older release had the memo fields already: memo blocks to carry over.
  for (const FieldDef& field : full.fields) {
    const bool kept = std::any_of(table.fields.begin(), table.fields.end(),
                                  [&](const FieldDef& f) { return f.name == field.name; });
    if (field.type == FieldType::Memo && !kept) table.fields.push_back(field);
  }
  const std::string key = where + "/" + sized.stem + "#" + std::to_string(size.seed);
  table.override_value = [key](int row, const FieldDef& field) -> xbase::Value {
    if (field.type == FieldType::Memo && Hash(key + "/memo", row) % kMemoOneIn != 0) {
      return std::string();
    }
    return SampleValue(key, row, field);
  };
  table.deleted = [key](int row) { return Hash(key + "/geloescht", row) % kDeletedOneIn == 0; };
  WriteDemoTable(folder, table);
  return table.rows;
}

void WriteClientList(const std::string& daten, const std::string& veldra) {
  DemoTable clients;
  clients.stem = "mandant";
  clients.fields = {{"MANDPFAD", FieldType::Character, 120, 0},
                    {"MKZ", FieldType::Character, 3, 0},
                    {"MANDNAME", FieldType::Character, 40, 0}};
  clients.rows = static_cast<int>(std::size(kClients));
  clients.override_value = [veldra](int row, const FieldDef& field) -> xbase::Value {
    const size_t r = static_cast<size_t>(row);
    if (field.name == "MANDPFAD") {
      return TableText(veldra + "/mandant" + std::to_string(row + 2), field.width);
    }
    if (field.name == "MKZ") return TableText(kClients[r][0], field.width);
    return TableText(kClients[r][1], field.width);
  };
  WriteDemoTable(daten, clients);
}

}  // namespace

long WriteChainStore(const std::string& veldra, const ChainStoreSize& size) {
  MakeInstallationFolders(veldra);
  const std::string daten = veldra + "/daten";
  long records = 0;
  for (const SizedTable& table : kMainTables) records += WriteTable(daten, "daten", table, size);
  records += WriteTable(daten, "daten", {"VARDAT", "vardat", 1}, {1.0, size.seed});
  WritePlaceNames(daten);
  WriteSupplierList(daten);
  WritePriceLists(daten + "/preise");

  for (size_t i = 0; i < std::size(kClients); ++i) {
    const std::string name = "mandant" + std::to_string(i + 2);
    const std::string folder = veldra + "/" + name;
    platform::ForceDirectories(folder);
    for (const SizedTable& table : kClientTables) {
      records += WriteTable(folder, name, table, size);
    }
    records += WriteTable(folder, name, {"VARDAT", "vardat", 1}, {1.0, size.seed});
  }
  WriteClientList(daten, veldra);

  for (const char* branch : {"filiale1", "filiale2"}) {
    records += WriteTable(veldra + "/" + branch, branch, {"VARDAT", "vardat", 1}, {1.0, size.seed});
  }
  return records;
}

}  // namespace demo
