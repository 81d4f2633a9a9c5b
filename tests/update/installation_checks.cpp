/*
 * Reads an installation back from disk and reports, as lines of text, where it differs from what
 * an update run must leave. Records and indexes go through one listing of the data folders, which
 * opens no table itself. The restore point is checked on file contents instead: snapshots taken
 * before the first run and after the shop's work are compared with the backup folder. An empty
 * list of findings means that the check found nothing wrong.
 */
#include "update/installation_checks.h"

#include <filesystem>
#include <set>

#include "support/backup_generation.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace update_checks {

namespace fs = std::filesystem;
using testing_support::TableDump;

std::vector<std::string> DataFolders(const std::string& veldra) {
  return {veldra + "/daten", veldra + "/mandant2", veldra + "/filiale1", veldra + "/filiale2"};
}

// Whether a record of a place-name table has neither postcode nor town: the update removes
// those on purpose.
namespace {

// A column that the table lacks counts as blank, so a table with neither column would lose all its
// rows here.
bool EmptyPlaceName(const TableDump& places, const std::vector<std::string>& row) {
  const int plz = places.Find("PLZ");
  const int town = places.Find("PLZORT");
  auto blank = [&row](int i) {
    return i < 0 || row[static_cast<size_t>(i)].find_first_not_of(' ') == std::string::npos;
  };
  // Both must be blank: a row with five spaces as postcode and "Ulm" as town stays.
  return blank(plz) && blank(town);
}

// The tables (.dbf) of the data folders that `only` lets through.
struct TableInFolder {
  std::string folder;
  std::string name;
  fs::path path;
};
// Looks only at the top level of each folder, so backups and old copies in subfolders stay out.
// Within a folder the order is whatever the file system gives. A missing folder throws, also out
// of CheckIndexes, whose try block starts later.
std::vector<TableInFolder> DataTables(const std::string& veldra, const TableFilter& only) {
  std::vector<TableInFolder> tables;
  for (const std::string& folder : DataFolders(veldra)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      // The length test comes first because size() is unsigned and the subtraction would wrap for
      // shorter names. The extension must be lower case.
      if (!entry.is_regular_file() || name.size() < 4 ||
          name.compare(name.size() - 4, 4, ".dbf") != 0) {
        continue;
      }
      // generic_string gives forward slashes, the form in which filters name a table.
      if (only && !only(fs::relative(entry.path(), veldra).generic_string())) continue;
      tables.push_back({folder, name, entry.path()});
    }
  }
  return tables;
}

}  // namespace

std::map<std::string, TableDump> ReadTables(const std::string& veldra, const TableFilter& only) {
  std::map<std::string, TableDump> tables;
  for (const TableInFolder& table_file : DataTables(veldra, only)) {
    const std::string& folder = table_file.folder;
    const std::string& name = table_file.name;
    const fs::path& path = table_file.path;
    TableDump dump = testing_support::ReadTable(folder, name);
    if (name == "ort.dbf") {
      std::erase_if(dump.rows, [&dump](const auto& row) { return EmptyPlaceName(dump, row); });
    }
    // The folder is part of the key, so the artikel.dbf of daten and that of mandant2 stay
    // separate entries.
    tables[fs::relative(path, veldra).string()] = std::move(dump);
  }
  return tables;
}

std::vector<std::string> CheckIndexes(const std::string& veldra, const TableFilter& only) {
  std::vector<std::string> problems;
  for (const TableInFolder& table_file : DataTables(veldra, only)) {
    const std::string& folder = table_file.folder;
    const std::string& name = table_file.name;
    const fs::path& path = table_file.path;
    // The try block sits inside the loop, so a table that cannot be opened or checked becomes one
    // finding and the remaining tables are still checked.
    try {
      xbase::Environment env;
      env.Deleted = false;  // as vlup-table check: every record counts
      xbase::Table table(env);
      table.SetDatabaseName(folder);
      table.SetTableName(name);
      table.Open();
      for (const std::string& d : xbase::CheckTableIndex(table)) {
        problems.push_back(fs::relative(path, veldra).string() + ": " + d);
      }
      table.Close();
    } catch (const std::exception& e) {
      problems.push_back(fs::relative(path, veldra).string() + ": " + e.what());
    }
  }
  return problems;
}

std::vector<std::string> CheckRestorePoint(const std::string& veldra, const StartFiles& start,
                                           const StartFiles& after_shop, bool main_done,
                                           bool client_done) {
  const std::vector<std::string> generations = testing_support::Generations(veldra + "/daten/sich");
  // With no generation there is nothing to index below, and with several it would be unclear which
  // to compare, so the count is the only finding.
  if (generations.size() != 1) {
    return {std::to_string(generations.size()) + " Sicherungen statt einer"};
  }
  return CheckGeneration(veldra + "/daten/sich/" + generations[0], start, after_shop, main_done,
                         client_done);
}

std::vector<std::string> CheckGeneration(const std::string& generation, const StartFiles& start,
                                         const StartFiles& after_shop, bool main_done,
                                         bool client_done) {
  std::vector<std::string> problems;
  const std::pair<std::string, std::string> folders[] = {{"daten", generation},
                                                         {"mandant2", generation + "/M02"}};
  for (const auto& [folder, backup] : folders) {
    // A kill at step 500, with the main backup complete from step 400 and the client's from 900,
    // gives true for daten and false for mandant2: daten is compared with start, mandant2 with
    // after_shop.
    const bool done = folder == "daten" ? main_done : client_done;
    const restore_test::TableFiles held = restore_test::ReadTableFiles(backup);
    // Every table there was at the start, and every table the backup holds (the release adds
    // reference tables that the backup does not take), as it was when the backup was made.
    std::set<std::string> stems;
    for (const auto& [name, content] : start.at(folder)) stems.insert(restore_test::StemOf(name));
    for (const auto& [name, content] : held) stems.insert(restore_test::StemOf(name));
    stems.erase("mandant");  // not in the table list: never backed up
    restore_test::TableFiles expected;
    // Filtering by stem keeps or drops all files of a table together. A table held in the backup
    // but absent from the chosen snapshot gets no expected entry, so it stays a difference.
    for (const auto& [name, content] : (done ? start : after_shop).at(folder)) {
      if (stems.count(restore_test::StemOf(name)) != 0) expected[name] = content;
    }
    for (const std::string& line : restore_test::TableSetDifferences(expected, held)) {
      problems.push_back("Sicherung " + folder + ": " + line);
    }
  }
  return problems;
}

// Captures the disk at the moment of the call, so the caller must take each snapshot before the
// next run changes the files. The keys must match the folder names in CheckGeneration, where at()
// throws for a missing one.
StartFiles ReadStartFiles(const std::string& veldra) {
  StartFiles files;
  for (const char* folder : {"daten", "mandant2"}) {
    files[folder] = restore_test::ReadTableFiles(veldra + "/" + folder);
  }
  return files;
}

}  // namespace update_checks
