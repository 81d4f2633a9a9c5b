// One structure update over an installation whose data folder is empty: every table of the
// table list that has a catalog entry is created with exactly its entry's fields and tags, as
// vlup-table reports them, and a second run changes no file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "catalog/entry.h"
#include "support/engine_run.h"
#include "support/json_reader.h"
#include "support/xbase_tables.h"
#include "update/table_list.h"

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Runs `vlup-table info` on one table; fails the test on a non-zero exit status.
testing_support::JsonValue TableInfo(const std::string& dbf) {
  // The program's path in the system's own form (Windows' command interpreter takes no '/'
  // there), the table in double quotes, which both shells understand.
  const std::string command =
      std::filesystem::path(std::string(VLUP_BINARY_DIR) + "/tools/vlup-table")
          .make_preferred()
          .string() +
      " info \"" + dbf + "\" 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen failed");
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << dbf << ": " << output;
  return testing_support::JsonValue::Parse(output);
}

TEST(CatalogRunTest, AnEmptyDataFolderGetsEveryDefinedTableAndASecondRunChangesNothing) {
  testing_support::EngineRun t;
  t.form.SetEdPath(t.install());  // an installation root: its "daten" folder is updated
  t.run.DateiStruUp(true);
  ASSERT_TRUE(t.Shown().empty()) << t.Shown().front().first << ": " << t.Shown().front().second;
  t.run.OrteTable.Close();

  int tables = 0;
  for (const std::string_view slot : update::kTableList) {
    if (slot.empty()) continue;
    const std::string request = Upper(slot);
    const catalog::Entry* entry = catalog::FindEntry(request);
    if (entry == nullptr) {  // "handbuch", "akustik": no definition, no file
      EXPECT_FALSE(std::filesystem::exists(t.data() + "/" + std::string(slot) + ".dbf")) << slot;
      continue;
    }
    SCOPED_TRACE(request);
    const std::string stem = entry->stem.empty() ? request : std::string(entry->stem);
    const testing_support::JsonValue info = TableInfo(t.data() + "/" + stem + ".dbf");
    ++tables;

    const auto& fields = info["fields"].AsArray();
    ASSERT_EQ(fields.size(), entry->fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      const catalog::FieldSpec& f = entry->fields[i];
      EXPECT_EQ(fields[i]["name"].AsString(), f.name);  // full name, in its case
      EXPECT_EQ(fields[i]["type"].AsString(), std::string(1, f.type)) << f.name;
      EXPECT_EQ(fields[i]["width"].AsInt(), f.width) << f.name;
      EXPECT_EQ(fields[i]["decimals"].AsInt(), f.decimals) << f.name;
    }
    const auto& tags = info["tags"].AsArray();
    ASSERT_EQ(tags.size(), entry->tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
      const catalog::TagSpec& tag = entry->tags[i];
      EXPECT_EQ(tags[i]["name"].AsString(), Upper(tag.name));
      EXPECT_EQ(tags[i]["key"].AsString(), tag.key);
      EXPECT_EQ(tags[i]["for"].AsString(), ".not. DELETED()") << tag.name;
      EXPECT_EQ(tags[i]["descending"].AsBool(), tag.descending) << tag.name;
    }
  }
  // 134 slots less the three empty ones and the two names without a definition.
  EXPECT_EQ(tables, 129);

  const auto before = testing_support::Snapshot(t.install(), {"struprot.txt"});
  testing_support::EngineRun second_window;  // a new run, as a second start of vlup gives
  second_window.form.SetEdPath(t.install());
  second_window.run.cUpdatePath = t.run.cUpdatePath;
  second_window.form.cbSich = false;  // the backup folder is renewed by design; the tables not
  second_window.run.DateiStruUp(true);
  EXPECT_TRUE(second_window.Shown().empty());
  second_window.run.OrteTable.Close();
  const auto after = testing_support::Snapshot(t.install(), {"struprot.txt"});
  std::vector<std::string> changed;
  for (const auto& [path, content] : after) {
    const auto it = before.find(path);
    if (it == before.end() || it->second != content) changed.push_back(path);
  }
  for (const auto& [path, content] : before) {
    if (after.count(path) == 0) changed.push_back(path + " (fehlt)");
  }
  EXPECT_TRUE(changed.empty()) << changed.size() << " Dateien geändert, z. B. " << changed.front();
}

}  // namespace
