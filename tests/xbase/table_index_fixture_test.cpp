// The index files of the shared fixture sets through the table component: the tags it lists,
// the record order of every tag forwards and backwards, and tags that the component builds
// itself on copies of the fixture tables, which must order the records the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/temp_dir.h"
#include "xbase/codepage.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace {

using testing_support::JsonValue;

struct FixtureSet {
  const char* folder;
  const char* table;
};

JsonValue Expected(const std::string& set) {
  return JsonValue::Parse(
      testing_support::ReadFile(testing_support::FixtureDir(set) + "/expected.json"));
}

std::vector<uint32_t> RecnosOf(const JsonValue& tag) {
  std::vector<uint32_t> out;
  for (const JsonValue& r : tag["recnos"].AsArray())
    out.push_back(static_cast<uint32_t>(r.AsInt()));
  return out;
}

// Walks the controlling tag from the top to the end with Next, and from there back to the top
// with Skip(-1) (reported in walking order).
void Walk(xbase::Table& table, std::vector<uint32_t>* forwards, std::vector<uint32_t>* backwards) {
  forwards->clear();
  backwards->clear();
  for (table.First(); !table.Eof(); table.Next()) forwards->push_back(table.RecNo());
  if (forwards->empty()) return;
  // At the end the table stays on the last record; Skip(-1) goes on from there.
  uint32_t at = table.RecNo();
  backwards->push_back(at);
  for (;;) {
    table.Skip(-1);
    if (table.RecNo() == at) break;
    at = table.RecNo();
    backwards->push_back(at);
  }
}

void OpenTable(xbase::Table& table, const std::string& folder, const std::string& name,
               bool exclusive) {
  table.SetDatabaseName(folder);
  table.SetTableName(name);
  table.SetExclusive(exclusive);
  table.Open();
}

class TableIndexFixture : public testing::TestWithParam<FixtureSet> {};

TEST_P(TableIndexFixture, ListsTheTagsAndWalksEachInItsOrder) {
  const FixtureSet set = GetParam();
  const JsonValue json = Expected(set.folder);
  testing_support::TempDir dir;
  testing_support::CopyFixture(set.folder, dir.path());

  xbase::Environment env;
  env.Deleted = false;  // the expected orders list deleted records too
  xbase::Table table(env);
  OpenTable(table, dir.path(), set.table, false);
  const auto& tags = json["index"]["tags"].AsArray();
  const std::vector<xbase::IndexDef> defs = table.IndexDefs();
  ASSERT_EQ(defs.size(), tags.size());
  for (size_t i = 0; i < tags.size(); ++i) {
    const JsonValue& tag = tags[i];
    SCOPED_TRACE(tag["name"].AsString());
    EXPECT_EQ(defs[i].name, tag["name"].AsString());
    EXPECT_EQ(defs[i].key, xbase::Utf8ToCp1252(tag["key"].AsString()));
    EXPECT_EQ(defs[i].for_expr, xbase::Utf8ToCp1252(tag["for"].AsString()));
    EXPECT_EQ(defs[i].descending, tag["descending"].AsBool());
    EXPECT_EQ(defs[i].unique, tag["unique"].AsBool());

    table.SetIndexName(tag["name"].AsString());
    std::vector<uint32_t> forwards, backwards;
    Walk(table, &forwards, &backwards);
    const std::vector<uint32_t> want = RecnosOf(tag);
    EXPECT_EQ(forwards, want);
    EXPECT_EQ(backwards, std::vector<uint32_t>(want.rbegin(), want.rend()));
  }
  // Back to record order.
  table.SetIndexName("");
  table.First();
  EXPECT_EQ(table.RecNo(), json["records"].AsArray().empty() ? 0u : 1u);
  EXPECT_TRUE(xbase::CheckTableIndex(table).empty());
}

TEST_P(TableIndexFixture, OwnTagsOnTheFixtureTableOrderAsTheFixtureTags) {
  const FixtureSet set = GetParam();
  const JsonValue json = Expected(set.folder);
  testing_support::TempDir dir;
  testing_support::CopyFixture(set.folder, dir.path());
  std::filesystem::remove(dir / (std::string(set.folder) + ".nsx"));

  xbase::Environment env;
  env.Deleted = false;
  {
    xbase::Table table(env);
    OpenTable(table, dir.path(), set.table, true);
    ASSERT_TRUE(table.IndexDefs().empty());
    for (const JsonValue& tag : json["index"]["tags"].AsArray()) {
      table.IndexTag("", tag["name"].AsString(), xbase::Utf8ToCp1252(tag["key"].AsString()),
                     tag["unique"].AsBool() ? 1 : 0, tag["descending"].AsBool(),
                     xbase::Utf8ToCp1252(tag["for"].AsString()));
    }
  }
  // Read back after the close, shared, as another component would.
  xbase::Table table(env);
  OpenTable(table, dir.path(), set.table, false);
  const auto& tags = json["index"]["tags"].AsArray();
  ASSERT_EQ(table.IndexDefs().size(), tags.size());
  for (const JsonValue& tag : tags) {
    SCOPED_TRACE(tag["name"].AsString());
    table.SetIndexName(tag["name"].AsString());
    std::vector<uint32_t> forwards, backwards;
    Walk(table, &forwards, &backwards);
    EXPECT_EQ(forwards, RecnosOf(tag));
  }
  EXPECT_TRUE(xbase::CheckTableIndex(table).empty());
}

INSTANTIATE_TEST_SUITE_P(Sets, TableIndexFixture,
                         testing::Values(FixtureSet{"mixed", "mixed.dbf"},
                                         FixtureSet{"many", "many.dbf"},
                                         FixtureSet{"empty", "empty.dbf"}),
                         [](const auto& param_info) {
                           return std::string(param_info.param.folder);
                         });

}  // namespace
