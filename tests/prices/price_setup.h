// A data folder for the price list reorganisation: the central glass tables written from the
// schema catalog, the supplier list, supplier files and backups, and the checks that the tests
// share (the expected families, the tags of a rebuilt file against its records).
#pragma once

#include <string>
#include <vector>

#include "support/engine_run.h"
#include "support/xbase_tables.h"

namespace prices_test {

using testing_support::Column;
using testing_support::Row;
using testing_support::TableSpec;

// What a rebuilt supplier file of one family must look like, written down independently of
// the program's own table.
struct ExpectedFamily {
  std::string suffix;   // file name after the short code
  std::string request;  // catalog request name of the central table
  std::vector<std::pair<std::string, std::string>> tags;  // stored tag name, key expression
};
const std::vector<ExpectedFamily>& ExpectedFamilies();

struct PriceRun : testing_support::EngineRun {
  // Writes every central table (empty) and an empty supplier list into the data folder.
  PriceRun();

  std::string prices() const { return data() + "/preise"; }
  std::string backups() const { return data() + "/preise/sich"; }

  // Rewrites the supplier list with one record per short code (Windows-1252 bytes); the
  // records at the positions in `deleted` are marked deleted.
  void Suppliers(const std::vector<std::string>& codes, const std::vector<size_t>& deleted = {});

  // Files directly in the price folder (no subfolders), sorted.
  std::vector<std::string> PriceFiles() const;

  // Runs the reorganisation; GTest failures for anything it shows.
  void Reorganise() { run.PreisReorg(); }
};

// The columns of the central table of a catalog request.
std::vector<Column> CentralColumns(const std::string& request);

// A row for `columns` with the given values by column name; other columns stay blank.
Row RowOf(const std::vector<Column>& columns,
          const std::vector<std::pair<std::string, xbase::Value>>& values);

// Checks every tag of folder/file against the records: the engine's index check finds no
// difference, and walking the tag visits each record exactly once, in the order of the key
// expression evaluated on the record.
void ExpectTagsMatchRecords(const std::string& folder, const std::string& file);

}  // namespace prices_test
