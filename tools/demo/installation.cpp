/*
 * Builds the small demo installation: folders first, then the main tables, the place names, the
 * supplier and price lists, one client folder and two branches. Tables mostly run from the catalog
 * through OlderStructure to WriteDemoTable, and callbacks replace sample values where particular
 * contents matter. The supplier array ties the supplier list to the price list files.
 */
#include "installation.h"

#include <iostream>

#include "demo_tables.h"
#include "platform/fs.h"

namespace demo {

namespace {

using xbase::FieldType;

// Data tables of the main folder and how many records each gets.
struct TableRows {
  const char* request;
  const char* stem;
  int rows;
};
constexpr TableRows kMainTables[] = {
    {"ARTIKEL", "artikel", 150},  {"ARZT", "arzt", 12},       {"AUFKUND", "aufkund", 120},
    {"ADRESSEN", "adressen", 60}, {"KASSE", "kasse", 10},     {"LIEFER", "liefer", 8},
    {"NACHFRAG", "nachfrag", 15}, {"AGENDA", "agenda", 20},   {"VARDAT", "vardat", 1},
    {"GLTYP", "gltyp", 25},       {"GLPREIS", "glpreis", 50}, {"BMP", "bmp", 2},
};
constexpr TableRows kClientTables[] = {
    {"VARDAT", "vardat", 1},
    {"ARTIKEL", "artikel", 40},
    {"AUFKUND", "aufkund", 30},
};
// The first column is both the KUERZEL value and the start of the price list file names.
constexpr const char* kSuppliers[][2] = {
    {"BN", "Brillenglas Nord"}, {"OS", "Optiwerk Süd"}, {"LO", "Linsenbau Ost"}};

// Sets no override, so the values depend on stem, row and field only; the folder plays no part in
// them.
void WriteOlder(const std::string& folder, const TableRows& table) {
  WriteDemoTable(folder, OlderStructure(CatalogTable(table.request, table.stem, table.rows)));
}

void WriteClientList(const std::string& daten, const std::string& client_folder) {
  DemoTable clients;
  clients.stem = "mandant";
  clients.fields = {{"MANDPFAD", FieldType::Character, 120, 0},
                    {"MKZ", FieldType::Character, 3, 0},
                    {"MANDNAME", FieldType::Character, 40, 0}};
  // The callback tells only row 0 from the rest, so a third row would repeat the second client.
  clients.rows = 2;
  clients.override_value = [client_folder](int row, const FieldDef& field) -> xbase::Value {
    // The first client has no folder of its own yet; the update skips it.
    if (field.name == "MANDPFAD") return row == 0 ? std::string() : TableText(client_folder, 120);
    if (field.name == "MKZ") return TableText(row == 0 ? "M01" : "M02", 3);
    return TableText(row == 0 ? "Filialbetrieb (ohne Daten)" : "Optik Schäfer Zweigstelle", 40);
  };
  WriteDemoTable(daten, clients);
}

}  // namespace

// Place names: pairs of postcode and town, with two empty records that the update removes.
void WritePlaceNames(const std::string& daten) {
  DemoTable places = OlderStructure(CatalogTable("ORT", "ort", 30));
  // Rows count from 0, so the blank ones are the fifth and eighteenth records. Null leaves the
  // other rows to the generated samples.
  places.override_value = [](int row, const FieldDef& field) -> xbase::Value {
    if (row == 4 || row == 17) return std::string();               // both fields blank
    if (row == 9 && field.name == "PLZORT") return std::string();  // blank town, postcode kept
    return xbase::Null{};
  };
  WriteDemoTable(daten, places);
}

void WriteSupplierList(const std::string& daten) {
  // The row count must not exceed the entries of kSuppliers, because the callback uses the row as
  // its index.
  DemoTable suppliers = OlderStructure(CatalogTable("GLASLIEF", "GLASLIEF", 3));
  suppliers.override_value = [](int row, const FieldDef& field) -> xbase::Value {
    if (field.name == "KUERZEL") return TableText(kSuppliers[row][0], field.width);
    if (field.name == "HERSTELLER") return TableText(kSuppliers[row][1], field.width);
    return xbase::Null{};
  };
  WriteDemoTable(daten, suppliers);
}

// Each supplier's type and price lists, in an older structure of the central tables.
void WritePriceLists(const std::string& preise) {
  // Supplier BN gets BNtyp.dbf with 10 records and BNpreis.dbf with 20. The code is part of the
  // stem, which also serves as the key for sample values.
  for (const auto& supplier : kSuppliers) {
    const std::string code = supplier[0];
    WriteDemoTable(preise, OlderStructure(CatalogTable("GLTYP", code + "typ", 10)));
    WriteDemoTable(preise, OlderStructure(CatalogTable("GLPREIS", code + "preis", 20)));
  }
}

void MakeInstallationFolders(const std::string& veldra) {
  // The folders daten, filiale1 and filiale2 are not listed themselves; they come about as parents
  // of the listed ones.
  for (const char* folder :
       {"tools", "bild", "daten/alt", "daten/sich", "daten/reports/statistik",
        "daten/reports/brklist", "daten/reports/cllist", "daten/reports/rblist",
        "daten/reports/artlist", "daten/preise", "filiale1/alt", "filiale2/alt"}) {
    platform::ForceDirectories(veldra + "/" + folder);
  }
}

void WriteInstallation(const std::string& veldra) {
  const std::string daten = veldra + "/daten";
  MakeInstallationFolders(veldra);
  for (const TableRows& table : kMainTables) WriteOlder(daten, table);
  WritePlaceNames(daten);
  WriteSupplierList(daten);
  WritePriceLists(daten + "/preise");

  // This folder is not among those made above; WriteDemoTable creates it with the first table. The
  // same path goes into mandant.dbf, which is why veldra has to be absolute.
  const std::string client = veldra + "/mandant2";
  for (const TableRows& table : kClientTables) WriteOlder(client, table);
  WriteClientList(daten, client);

  for (const char* branch : {"filiale1", "filiale2"}) {
    WriteOlder(veldra + "/" + branch, {"VARDAT", "vardat", 1});
  }
}

}  // namespace demo
