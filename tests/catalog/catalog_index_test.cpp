// The catalog against its index: every entry in catalog order with its request names, file stem,
// numbers of fields and tags, step after a rebuild, and the group source that holds it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalog/entry.h"
#include "index_table.h"
#include "test_util.h"

namespace {

using catalog::Entry;
using catalog_test::Group;
using catalog_test::IndexRow;
using catalog_test::kIndex;

std::vector<std::string_view> RequestsOf(const IndexRow& row) {
  std::vector<std::string_view> names;
  for (std::string_view name : row.requests) {
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

TEST(CatalogIndexTest, EntriesFollowTheIndexInCatalogOrder) {
  std::span<const Entry> entries = catalog::Entries();
  ASSERT_EQ(entries.size(), std::size(kIndex));
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    const IndexRow& row = kIndex[i];
    SCOPED_TRACE("index row " + std::to_string(row.number));
    EXPECT_EQ(row.number, static_cast<int>(i) + 1);
    EXPECT_EQ(entry.number, row.number);
    EXPECT_EQ(std::vector<std::string_view>(entry.requests.begin(), entry.requests.end()),
              RequestsOf(row));
    EXPECT_EQ(entry.stem, row.stem);
    EXPECT_EQ(entry.fields.size(), static_cast<size_t>(row.fields));
    EXPECT_EQ(entry.tags.size(), static_cast<size_t>(row.tags));
    EXPECT_EQ(entry.after, row.after);
    // Only the settings table is also kept in the two branch folders.
    EXPECT_EQ(entry.branch_step, row.requests[0] == "VARDAT");
  }
}

TEST(CatalogIndexTest, EachGroupSourceHoldsItsEntriesInCatalogOrder) {
  const struct {
    Group group;
    std::span<const Entry> (*entries)();
  } groups[] = {
      {Group::kCustomers, catalog::CustomerEntries}, {Group::kOrders, catalog::OrderEntries},
      {Group::kArticles, catalog::ArticleEntries},   {Group::kCash, catalog::CashEntries},
      {Group::kGlass, catalog::GlassEntries},        {Group::kSettings, catalog::SettingsEntries},
  };
  for (const auto& g : groups) {
    SCOPED_TRACE("group " + std::to_string(static_cast<int>(g.group)));
    std::vector<int> expected;
    for (const IndexRow& row : kIndex) {
      if (row.group == g.group) expected.push_back(row.number);
    }
    std::vector<int> actual;
    for (const Entry& entry : g.entries()) actual.push_back(entry.number);
    EXPECT_EQ(actual, expected);
  }
}

TEST(CatalogIndexTest, FindEntryFindsEveryRequestNameOfItsEntry) {
  for (const IndexRow& row : kIndex) {
    for (std::string_view request : RequestsOf(row)) {
      const Entry* entry = catalog::FindEntry(request);
      ASSERT_NE(entry, nullptr) << request;
      EXPECT_EQ(entry->number, row.number) << request;
      // The entry handed out is the catalog's own, not a copy.
      EXPECT_EQ(entry, &catalog::Entries()[row.number - 1]) << request;
    }
  }
}

TEST(CatalogIndexTest, FindEntryMatchesTheWholeUpperCaseNameOnly) {
  const char* unknown[] = {
      "HANDBUCH", "AKUSTIK",  // in the table list of the update, but without a definition
      "",         "artikel",  // the caller upper-cases; a lower-case name matches nothing
      "ARTIKEL ", " ARTIKEL", "ARTIKE", "ARTIKELX", "VARDAT4", "Gutschein", "GUTSCHEIN.DBF",
  };
  for (const char* name : unknown) {
    EXPECT_EQ(catalog::FindEntry(name), nullptr) << '"' << name << '"';
  }
}

}  // namespace
