// What a whole run over the demo installation must leave behind, read from the disk: the
// records of every table, whether every index agrees with its data, and the restore point.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/xbase_tables.h"
#include "update/restore_installation.h"

namespace update_checks {

// The folders whose tables the run updates (the price lists are not part of a plain run).
std::vector<std::string> DataFolders(const std::string& veldra);

// Which tables to read or check, by the path of the data file relative to the installation
// ("daten/artikel.dbf"); every table when empty.
using TableFilter = std::function<bool(const std::string& relative)>;

// Every table of the data folders: "folder/file.dbf" (relative to the installation) -> dump of
// its live records; the place names without the empty ones that the update removes.
std::map<std::string, testing_support::TableDump> ReadTables(const std::string& veldra,
                                                             const TableFilter& only = {});

// Every index of the data folders that does not agree with its table, one line per finding.
std::vector<std::string> CheckIndexes(const std::string& veldra, const TableFilter& only = {});

// The table files of the folders with a backup, before the first run: folder -> (lower-case
// name -> content).
using StartFiles = std::map<std::string, restore_test::TableFiles>;

StartFiles ReadStartFiles(const std::string& veldra);

// The restore point after the second run: one generation, and in it, per folder, every table
// file as it was at the start of the run that backed the folder up. A folder whose backup the
// kill broke off is backed up by the second run, after the shop's work.
std::vector<std::string> CheckRestorePoint(const std::string& veldra, const StartFiles& start,
                                           const StartFiles& after_shop, bool main_done,
                                           bool client_done);

// The same for one generation folder, whatever other generations there are.
std::vector<std::string> CheckGeneration(const std::string& generation, const StartFiles& start,
                                         const StartFiles& after_shop, bool main_done,
                                         bool client_done);

}  // namespace update_checks
