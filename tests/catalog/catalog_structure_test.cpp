// Rules that every catalog entry must keep so that a table can be created from it, compared
// with it and indexed by it, and the figures that hold over the whole catalog.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "catalog/entry.h"
#include "test_util.h"

namespace {

using catalog::AfterRebuild;
using catalog::Entry;
using catalog::FieldSpec;
using catalog::TagSpec;
using catalog_test::Label;
using catalog_test::Upper;

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar);
}

TEST(CatalogStructureTest, FieldTypesAndWidthsAreOnesTheTableFormatCanHold) {
  struct Rule {
    int min_width, max_width, max_decimals;
  };
  const std::map<char, Rule> rules = {
      {'C', {1, 250, 0}}, {'N', {1, 20, 4}}, {'D', {8, 8, 0}}, {'L', {1, 1, 0}}, {'M', {10, 10, 0}},
  };
  for (const Entry& entry : catalog::Entries()) {
    for (const FieldSpec& field : entry.fields) {
      SCOPED_TRACE(Label(entry) + "." + std::string(field.name));
      auto rule = rules.find(field.type);
      ASSERT_NE(rule, rules.end()) << "type " << field.type;
      EXPECT_GE(field.width, rule->second.min_width);
      EXPECT_LE(field.width, rule->second.max_width);
      EXPECT_GE(field.decimals, 0);
      EXPECT_LE(field.decimals, rule->second.max_decimals);
    }
  }
}

TEST(CatalogStructureTest, FieldNamesAreShortIdentifiersUniqueWithinTheirEntry) {
  for (const Entry& entry : catalog::Entries()) {
    SCOPED_TRACE(Label(entry));
    EXPECT_GE(entry.fields.size(), 1u);
    // The field-definition buffer has room for more, but no definition needs more.
    EXPECT_LE(entry.fields.size(), 299u);
    std::set<std::string> seen;
    for (const FieldSpec& field : entry.fields) {
      EXPECT_TRUE(IsName(field.name)) << '"' << field.name << '"';
      EXPECT_LE(field.name.size(), 13u) << field.name;
      EXPECT_TRUE(seen.insert(Upper(field.name)).second) << "twice: " << field.name;
    }
  }
}

TEST(CatalogStructureTest, TagNamesAndKeysFitTheIndexFile) {
  for (const Entry& entry : catalog::Entries()) {
    SCOPED_TRACE(Label(entry));
    std::set<std::string> seen;
    for (const TagSpec& tag : entry.tags) {
      EXPECT_TRUE(IsName(tag.name)) << '"' << tag.name << '"';
      EXPECT_LE(tag.name.size(), 10u) << tag.name;
      // Tag names are compared without regard to case when a table is checked.
      EXPECT_TRUE(seen.insert(Upper(tag.name)).second) << "twice: " << tag.name;
      EXPECT_FALSE(tag.key.empty()) << tag.name;
      EXPECT_LE(tag.key.size(), 52u) << tag.name << " " << tag.key;
    }
  }
}

TEST(CatalogStructureTest, EveryRequestNameIsUpperCaseAndBelongsToOneEntry) {
  std::map<std::string_view, int> owner;
  for (const Entry& entry : catalog::Entries()) {
    SCOPED_TRACE(Label(entry));
    EXPECT_GE(entry.requests.size(), 1u);
    EXPECT_LE(entry.requests.size(), 3u);
    for (std::string_view request : entry.requests) {
      EXPECT_TRUE(IsName(request)) << '"' << request << '"';
      EXPECT_EQ(Upper(request), request);
      auto [it, fresh] = owner.emplace(request, entry.number);
      EXPECT_TRUE(fresh) << request << " also in entry " << it->second;
    }
  }
}

TEST(CatalogStructureTest, FileStemIsFixedOrTheRequestName) {
  std::set<std::string> named_by_request;
  for (const Entry& entry : catalog::Entries()) {
    SCOPED_TRACE(Label(entry));
    if (entry.stem.empty()) {
      named_by_request.insert(Label(entry));
    } else {
      // A fixed stem is the one request name in its own letter case.
      ASSERT_EQ(entry.requests.size(), 1u);
      EXPECT_EQ(Upper(entry.stem), entry.requests[0]);
    }
  }
  // The tables of one shared definition are each kept under their own name, and so is HANDELWA.
  const std::set<std::string> expected = {"AUFKUND",  "BRRECHDAT",  "BRRECHPOS",
                                          "HANDELWA", "SCHMUCKDAT", "LIEFER",
                                          "REBUCH",   "VARDAT",     "LSDAT1"};
  EXPECT_EQ(named_by_request, expected);
}

TEST(CatalogStructureTest, FiguresOverTheWholeCatalog) {
  int long_names = 0;
  std::map<AfterRebuild, std::set<std::string>> by_step;
  std::set<std::string> with_branch_step;
  for (const Entry& entry : catalog::Entries()) {
    for (const FieldSpec& field : entry.fields) {
      if (field.name.size() > 10) ++long_names;
    }
    by_step[entry.after].insert(Label(entry));
    if (entry.after == AfterRebuild::None) {
      EXPECT_TRUE(entry.tags.empty()) << Label(entry) << ": nothing is done after its tags";
    }
    if (entry.branch_step) with_branch_step.insert(Label(entry));
  }
  // Names longer than ten characters need the engine's long field names.
  EXPECT_EQ(long_names, 63);
  EXPECT_EQ(by_step[AfterRebuild::None].size(), 19u);
  EXPECT_EQ(by_step[AfterRebuild::Activate].size(), 88u);
  const std::set<std::string> reopened = {"ARTIKEL",   "MAILVERS", "BMP",     "KUDOKU",
                                          "LIDOKU",    "TABELLEN", "PERSDAT", "URLAUB",
                                          "PERSMONAT", "PERSZEIT", "FEIERTAG"};
  EXPECT_EQ(by_step[AfterRebuild::ReopenShared], reopened);
  EXPECT_EQ(with_branch_step, std::set<std::string>{"VARDAT"});
}

}  // namespace
