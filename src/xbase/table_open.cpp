/*
 * Each function builds on the one before: settings are made on a closed table, then Open acts on
 * them.
 */
#include "xbase/table_open.h"

namespace xbase {

void PointTable(Table& table, const std::string& folder, const std::string& file) {
  table.Close();
  table.SetDatabaseName(folder);
  table.SetTableName(file);
  table.SetTableType(TableType::ttSXNSX);
}

void OpenTable(Table& table, const std::string& folder, const std::string& file, bool exclusive) {
  PointTable(table, folder, file);
  table.SetExclusive(exclusive);
  table.Open();
}

void OpenPacked(Table& table, const std::string& folder, const std::string& file) {
  OpenTable(table, folder, file, true);
  table.Pack();
  table.Close();
  // Only the mode changes here; the second Open relies on the folder, file and type that
  // PointTable set.
  table.SetExclusive(false);
  table.Open();
}

}  // namespace xbase
