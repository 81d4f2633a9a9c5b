/*
 * Writes test tables through the xbase component, reads them back as text, and puts catalog
 * entries into the same column and tag form, so that specification, catalog and table on disk can
 * be compared. Each read or write uses an Environment of its own and closes its table before
 * returning. Snapshot works below that level, on the bytes of whole files, and needs no knowledge
 * of tables.
 */
#include "support/xbase_tables.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "catalog/entry.h"
#include "support/temp_dir.h"
#include "xbase/environment.h"

namespace testing_support {

void WriteTable(const std::string& folder, const std::string& stem, const TableSpec& spec) {
  std::filesystem::create_directories(folder);
  xbase::Environment env;
  xbase::Table table(env);
  table.SetDatabaseName(folder);
  table.SetTableName(stem + ".dbf");
  table.CreateNew(folder + "/" + stem, xbase::kDriverNsx, static_cast<int>(spec.columns.size()));
  for (const Column& c : spec.columns) {
    table.CreateField(c.name, std::string(1, c.type), c.width, c.decimals);
  }
  table.CreateExec();
  table.SetExclusive(true);
  table.Open();
  for (const Row& row : spec.rows) {
    // Checked before Append, so a row of the wrong width adds no record; the rows before it have
    // already been posted.
    if (row.size() != spec.columns.size()) throw std::logic_error("row width != column count");
    table.Append();
    for (size_t i = 0; i < row.size(); ++i) table.SetValue(spec.columns[i].name, row[i]);
    table.Post();
  }
  for (size_t index : spec.deleted) {
    // spec.deleted counts rows from 0, the table counts records from 1: index 0 marks record 1.
    table.Go(static_cast<uint32_t>(index + 1));
    table.Delete();
  }
  // Comes after the rows and the deletions, so that the tag condition meets the final deletion
  // marks.
  for (const TagDef& tag : spec.tags) {
    table.IndexTag("", tag.name, tag.key, 0, tag.descending, ".not. DELETED()");
  }
  table.Close();
}

// Compares names exactly, including case; the first match wins.
int TableDump::Find(const std::string& name) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> TableDump::ColumnValues(const std::string& name) const {
  const int i = Find(name);
  if (i < 0) throw std::logic_error("no column " + name);
  std::vector<std::string> out;
  // Relies on each row having a value for every column, as ReadTable fills them.
  for (const auto& row : rows) out.push_back(row[i]);
  return out;
}

std::vector<std::string> TableDump::TagNames() const {
  std::vector<std::string> out;
  for (const xbase::IndexDef& def : tags) out.push_back(def.name);
  return out;
}

TableDump ReadTable(const std::string& folder, const std::string& file) {
  xbase::Environment env;
  xbase::Table table(env);
  table.SetDatabaseName(folder);
  table.SetTableName(file);
  table.Open();
  TableDump dump;
  for (int i = 0; i < table.FieldCount(); ++i) {
    const std::string name = table.FieldName(i);
    // Only the first character of the type text is kept, matching the one-letter type in Column.
    dump.columns.push_back(
        {name, table.FieldType(name)[0], table.FieldWidth(name), table.FieldDecimals(name)});
  }
  for (table.First(); !table.Eof(); table.Next()) {
    std::vector<std::string> row;
    for (const Column& c : dump.columns) row.push_back(table.AsString(c.name));
    dump.rows.push_back(std::move(row));
  }
  dump.tags = table.IndexDefs();
  // Tags and record count are asked of the table while it is still open; the count is not derived
  // from the rows read.
  dump.rec_count = table.RecCount();
  table.Close();
  return dump;
}

namespace {

// Turns an unknown request into an exception, so a mistyped name cannot pass as an entry without
// fields or tags.
const catalog::Entry& EntryOf(std::string_view request) {
  const catalog::Entry* entry = catalog::FindEntry(request);
  if (entry == nullptr) throw std::logic_error("no catalog entry " + std::string(request));
  return *entry;
}

}  // namespace

std::vector<Column> CatalogColumns(std::string_view request) {
  std::vector<Column> out;
  for (const catalog::FieldSpec& f : EntryOf(request).fields) {
    out.push_back({std::string(f.name), f.type, f.width, f.decimals});
  }
  return out;
}

std::vector<TagDef> CatalogTags(std::string_view request) {
  std::vector<TagDef> out;
  for (const catalog::TagSpec& t : EntryOf(request).tags) {
    out.push_back({std::string(t.name), std::string(t.key), t.descending});
  }
  return out;
}

std::map<std::string, std::string> Snapshot(const std::string& folder,
                                            const std::vector<std::string>& skip) {
  namespace fs = std::filesystem;
  // Sorted by relative path, so two snapshots compare equal whatever order the folder is walked
  // in. Folders have no entry, so an empty one leaves no trace.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // '/' between the parts on every system, UTF-8 names.
    const std::u8string relative8 = fs::relative(entry.path(), folder).generic_u8string();
    const std::string relative(relative8.begin(), relative8.end());
    // Compares text, not path parts: "log" skips "log.txt" as well as "logs/a.txt", and an empty
    // prefix skips everything.
    const bool skipped = std::any_of(skip.begin(), skip.end(), [&](const std::string& prefix) {
      return relative.compare(0, prefix.size(), prefix) == 0;
    });
    const std::u8string full = entry.path().u8string();
    // A skipped file is not even opened, so it may be unreadable.
    if (!skipped) files[relative] = ReadFile(std::string(full.begin(), full.end()));
  }
  return files;
}

}  // namespace testing_support
