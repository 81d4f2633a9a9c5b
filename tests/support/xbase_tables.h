// Test tables written and read through the table component itself, whole-folder snapshots,
// and a second process that holds a table open, as another program on the network would.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/table.h"
#include "xbase/value.h"

namespace testing_support {

struct Column {
  std::string name;
  char type = 'C';
  int width = 0;
  int decimals = 0;
  friend bool operator==(const Column&, const Column&) = default;
};

struct TagDef {
  std::string name;
  std::string key;
  bool descending = false;
};

using Row = std::vector<xbase::Value>;  // one value per column, in column order

struct TableSpec {
  std::vector<Column> columns;
  std::vector<Row> rows;
  std::vector<size_t> deleted;  // rows (by index) that are marked deleted after writing
  std::vector<TagDef> tags;     // created with the FOR condition the update uses
};

// Writes folder/stem.dbf (with the .smt, .lfn and .nsx files the engine makes).
void WriteTable(const std::string& folder, const std::string& stem, const TableSpec& spec);

struct TableDump {
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;  // AsString per field, records not marked deleted
  std::vector<xbase::IndexDef> tags;
  uint32_t rec_count = 0;  // physical records, deleted ones included

  // The column's position; -1 when there is none (names compared exactly).
  int Find(const std::string& name) const;
  // The values of one column, top to bottom.
  std::vector<std::string> ColumnValues(const std::string& name) const;
  std::vector<std::string> TagNames() const;
};

// Opens folder/file shared and reads structure, records and tags.
TableDump ReadTable(const std::string& folder, const std::string& file);

// The fields and tags of a catalog entry, by request name.
std::vector<Column> CatalogColumns(std::string_view request);
std::vector<TagDef> CatalogTags(std::string_view request);

// Every file below `folder`: relative path -> content. Relative paths that start with one of
// `skip` are left out.
std::map<std::string, std::string> Snapshot(const std::string& folder,
                                            const std::vector<std::string>& skip = {});

// How the second process holds a table. The xBase kinds are what another engine does with the
// data file (record and file locks at 1,000,000,000 + n, the usual lock scheme).
enum class HoldKind {
  ComponentExclusive,    // our table component, opened exclusively
  SharedWithRecordLock,  // an xBase program's shared open: whole-file lock shared (POSIX flock;
                         // Windows: read and write sharing), a record lock on record 1
  WholeFileExclusive,    // an xBase program's exclusive open: flock exclusive; Windows: no sharing
  RecordLockOnly,        // only a record lock (POSIX: classic fcntl(); Windows: LockFileEx)
  FileLockOnly,          // the lock of the whole table (the file lock range)
  ByteZeroLock,          // an fcntl() lock on byte 0 (another scheme); Windows: the same range
  OpenFileDescriptionLock,  // POSIX: a record lock per open file (F_OFD_SETLK)
  OpenWithoutLock,          // Windows: opened for reading and writing with sharing, no lock at all
};

// A second process that holds folder/file (the data file's path: folder/file) in the given way
// until the object is destroyed.
class TableHolder {
 public:
  TableHolder(const std::string& folder, const std::string& file,
              HoldKind kind = HoldKind::ComponentExclusive);
  ~TableHolder();
  TableHolder(const TableHolder&) = delete;
  TableHolder& operator=(const TableHolder&) = delete;

 private:
  pid_t child_ = -1;
  int release_fd_ = -1;
};

}  // namespace testing_support
