/*
 * Builds the data folder the price tests run in and checks the index tags of rebuilt files. The
 * PriceRun constructor writes one empty central table per entry of the family list and then an
 * empty supplier list, so a fresh run has no missing table. Tests then replace the supplier list,
 * add supplier files built from catalog columns and named values, and start the reorganisation.
 * The tag check works apart from that, opening a finished file in its own engine environment.
 */
#include "price_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "xbase/collation.h"
#include "xbase/environment.h"
#include "xbase/expression.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace prices_test {

// Tests compare these strings exactly, so the letter case of a suffix such as "6oCol" counts. An
// empty tag list means that no index file is expected: 18 families, two of them without tags, give
// 16 index files.
const std::vector<ExpectedFamily>& ExpectedFamilies() {
  static const std::vector<ExpectedFamily> kFamilies = {
      {"typ",
       "GLTYP",
       {{"GLCOD", "code1+code2"},
        {"GLIND", "staerken+material+str(brechindex,5,3)"},
        {"GLBEZ", "upper(bez)"}}},
      {"preis", "GLPREIS", {{"GPIND", "code1+code2"}}},
      {"col", "GLFARB", {}},
      {"zu", "GLZU", {{"GZIND1", "et+color+mat"}, {"GZIND2", "aufschlag+mat"}, {"GZCODE", "code"}}},
      {"6kopf", "GL6KOPF", {}},
      {"6typ",
       "GL6TYP",
       {{"GLCOD", "code"},
        {"GLIND", "staerken+material+str(brechindex,5,3)"},
        {"GLBEZ", "upper(bez)"}}},
      {"6range", "GL6RANGE", {{"GLCOD", "code"}}},
      {"6geo", "GL6GEO", {{"GLCOD", "code"}}},
      {"6preis", "GL6PREIS", {{"GLCOD", "code"}}},
      {"6opt", "GL6OPT", {{"GLCOD", "code"}}},
      {"6oCol", "GL6OPCOL", {{"GLCOD", "schicht"}}},
      {"6opreis", "GL6OPPRI", {{"GLCOD", "schicht"}}},
      {"6combi", "GL6COMBI", {{"GLCOD", "gg"}}},
      {"6pgru", "GL6PGRU", {{"GLCOD", "hcglas"}}},
      {"6csubst", "GL6CSUBST", {{"GLCOD", "hcglas"}}},
      {"6info", "GL6INFO", {{"GLCOD", "hcglas"}}},
      {"6oecod", "GL6OECOD", {{"GLCOD", "hcglas"}}},
      {"6ord", "GL6ORDER", {{"GLCOD", "hcglas"}}},
  };
  return kFamilies;
}

std::vector<Column> CentralColumns(const std::string& request) {
  return testing_support::CatalogColumns(request);
}

Row RowOf(const std::vector<Column>& columns,
          const std::vector<std::pair<std::string, xbase::Value>>& values) {
  // Every field starts as Null, and a name given twice keeps its last value. An unknown name
  // throws, so a misspelt column cannot pass as a blank one.
  Row row(columns.size(), xbase::Null{});
  for (const auto& [name, value] : values) {
    const auto it = std::find_if(columns.begin(), columns.end(),
                                 [&](const Column& c) { return c.name == name; });
    if (it == columns.end()) throw std::logic_error("no column " + name);
    row[static_cast<size_t>(it - columns.begin())] = value;
  }
  return row;
}

PriceRun::PriceRun() {
  // The catalog's file stems are lower case; the reorganisation asks for "GLTYP.DBF",
  // "GL6Geo.DBF" and so on, which must find them.
  for (const ExpectedFamily& family : ExpectedFamilies()) {
    std::string stem = family.request;
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    testing_support::WriteTable(data(), stem, {CentralColumns(family.request), {}, {}, {}});
  }
  Suppliers({});
}

void PriceRun::Suppliers(const std::vector<std::string>& codes,
                         const std::vector<size_t>& deleted) {
  const std::vector<Column> columns = CentralColumns("GLASLIEF");
  // The constructor calls this before any list exists; remove then just returns false.
  std::filesystem::remove(data() + "/glaslief.dbf");
  std::vector<Row> rows;
  for (size_t i = 0; i < codes.size(); ++i) {
    // Positions in `deleted` count from 0, the maker's names from 1: with {"AB", "XX", "CD"} and
    // {1}, the deleted record is XX, "Hersteller 2".
    rows.push_back(RowOf(
        columns, {{"HERSTELLER", "Hersteller " + std::to_string(i + 1)}, {"KUERZEL", codes[i]}}));
  }
  testing_support::WriteTable(data(), "glaslief", {columns, rows, deleted, {}});
}

std::vector<std::string> PriceRun::PriceFiles() const {
  std::vector<std::string> out;
  // Iterating over a missing folder would throw; no folder counts as no files.
  if (!std::filesystem::exists(prices())) return out;
  for (const auto& entry : std::filesystem::directory_iterator(prices())) {
    if (entry.is_regular_file()) out.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, and callers compare the whole list.
  std::sort(out.begin(), out.end());
  return out;
}

void ExpectTagsMatchRecords(const std::string& folder, const std::string& file) {
  xbase::Environment env;
  std::vector<xbase::IndexDef> tags;
  uint32_t records = 0;
  {
    xbase::Table table(env);
    table.SetDatabaseName(folder);
    table.SetTableName(file);
    table.Open();
    tags = table.IndexDefs();
    records = table.RecCount();
    // The engine's own check: trees sound, every key evaluated anew and found in its place.
    EXPECT_EQ(xbase::CheckTableIndex(table), std::vector<std::string>{}) << file;
    table.Close();
  }
  // Without this, a file that lost its tags would skip the loop below and pass.
  EXPECT_FALSE(tags.empty()) << file << " has no tags to check";
  const std::shared_ptr<const xbase::Collation> order = xbase::ActiveCollation();
  for (const xbase::IndexDef& tag : tags) {
    SCOPED_TRACE(file + " tag " + tag.name);
    xbase::Table table(env);
    table.SetDatabaseName(folder);
    table.SetTableName(file);
    table.SetIndexName(tag.name);
    table.Open();
    const xbase::KeyExpression key(tag.key, table.Layout());
    // An empty `previous` marks the first record, which has nothing to be compared with.
    std::vector<uint8_t> previous, current(key.length());
    std::set<uint32_t> seen;
    for (table.First(); !table.Eof(); table.Next()) {
      EXPECT_TRUE(seen.insert(table.RecNo()).second) << "record " << table.RecNo() << " twice";
      key.Evaluate(table.CurrentRecord(), current.data());
      if (!previous.empty()) {
        // Character keys are ordered by the active collation, not by byte value; other key types
        // are compared as raw bytes.
        const int cmp = key.type() == xbase::KeyType::Character
                            ? order->Compare(previous.data(), current.data(), current.size())
                            : std::memcmp(previous.data(), current.data(), current.size());
        // Equal neighbours are allowed, since several records may share a key.
        EXPECT_LE(cmp, 0) << "record " << table.RecNo() << " out of key order";
      }
      previous = current;
    }
    // Repeats were ruled out above, so an equal count means no record is missing from the tag.
    EXPECT_EQ(seen.size(), records) << "every record has exactly one entry";
    table.Close();
  }
}

}  // namespace prices_test
