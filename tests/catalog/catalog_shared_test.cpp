// Definitions that are stated in terms of one another: each is derived here from the other, so
// that a slip in either shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalog/entry.h"
#include "test_util.h"

namespace catalog {

// How a field shows in a failure message.
void PrintTo(const FieldSpec& f, std::ostream* out) {
  *out << f.name << ' ' << f.type << ' ' << f.width << '.' << f.decimals;
}

}  // namespace catalog

namespace {

using catalog::Entry;
using catalog::FieldSpec;
using catalog::TagSpec;
using catalog_test::Get;
using catalog_test::Label;

// Copies the span into a vector, so that a test can append to the list and compare whole lists
// with ==, which std::span does not offer.
std::vector<FieldSpec> FieldsOf(std::string_view request) {
  std::span<const FieldSpec> fields = Get(request).fields;
  return {fields.begin(), fields.end()};
}

TEST(CatalogSharedTest, ArticleLabelsHoldTheArticleFields) {
  // artett2: the article fields in the same order without the four newest ones.
  const std::set<std::string_view> left_out = {"INVWERTJN", "SELKZ", "RETOURAM", "UDI_NR"};
  std::vector<FieldSpec> expected;
  for (const FieldSpec& field : FieldsOf("ARTIKEL")) {
    if (!left_out.contains(field.name)) expected.push_back(field);
  }
  // Holds only if each of the four names was really found: 64 - 4 = 60. Should a name vanish from
  // ARTIKEL, nothing is dropped for it and this fails even when ARTETT2 still matches.
  EXPECT_EQ(expected.size(), FieldsOf("ARTIKEL").size() - left_out.size());
  EXPECT_EQ(FieldsOf("ARTETT2"), expected);
  // artett: the article number only.
  EXPECT_EQ(FieldsOf("ARTETT"), std::vector<FieldSpec>{FieldsOf("ARTIKEL").front()});
  EXPECT_EQ(FieldsOf("ARTETT").front().name, "ART_NR");
}

TEST(CatalogSharedTest, LensesHoldTheCareProductFieldsAndAText) {
  std::vector<FieldSpec> expected = FieldsOf("CLPFLEGE");
  // Order counts in the comparison, so the memo field has to be the last one of CLINSEN: 25 fields
  // plus 1 gives 26.
  expected.push_back({"TEXT", 'M', 10, 0});
  EXPECT_EQ(FieldsOf("CLINSEN"), expected);
}

TEST(CatalogSharedTest, NewerGlassFamilyIsKeyedByGlcodOnOneCharacterField) {
  const std::set<std::string_view> key_fields = {"code", "schicht", "gg", "hcglas"};
  for (const Entry& entry : catalog::GlassEntries()) {
    std::string name = Label(entry);
    if (!name.starts_with("GL6")) continue;
    SCOPED_TRACE(name);
    // Has no tags, so it must leave the loop before front() is called on an empty list.
    if (name == "GL6KOPF") {
      EXPECT_TRUE(entry.tags.empty());
      continue;
    }
    ASSERT_FALSE(entry.tags.empty());
    const TagSpec& first = entry.tags.front();
    EXPECT_EQ(first.name, "GLCOD");
    EXPECT_TRUE(key_fields.contains(first.key)) << first.key;
    // The accepted keys are in lower case whatever the case of the field name, so both sides are
    // raised to upper case; comparing them as they stand could miss the field.
    auto field = std::find_if(entry.fields.begin(), entry.fields.end(), [&](const FieldSpec& f) {
      return catalog_test::Upper(f.name) == catalog_test::Upper(first.key);
    });
    // Ends the test on a miss, since the next line dereferences the iterator.
    ASSERT_NE(field, entry.fields.end()) << first.key;
    EXPECT_EQ(field->type, 'C');
    EXPECT_EQ(entry.tags.size(), name == "GL6TYP" ? 3u : 1u);
  }
}

TEST(CatalogSharedTest, GlassTablesHaveNoMemoFields) {
  // The supplier price lists are recreated from these definitions without a memo file.
  for (const Entry& entry : catalog::GlassEntries()) {
    for (const FieldSpec& field : entry.fields) {
      EXPECT_NE(field.type, 'M') << Label(entry) << "." << field.name;
    }
  }
}

TEST(CatalogSharedTest, OfTheStatisticsTablesOnlyVordstatHasATag) {
  const char* statistics[] = {"AUFSTAT",  "WOCHSTAT",  "WOCHSUM", "VERKSTAT",
                              "VORDSTAT", "ALTERSTAT", "HWSTAT",  "ENSTAT"};
  for (const char* name : statistics) {
    // The string_view makes this a comparison of text; two const char pointers would be compared
    // by address.
    EXPECT_EQ(Get(name).tags.size(), std::string_view(name) == "VORDSTAT" ? 1u : 0u) << name;
  }
}

TEST(CatalogSharedTest, SettingsTableIsTheWidestAndTheOrderCardFileNext) {
  std::vector<std::pair<size_t, std::string>> widths;
  for (const Entry& entry : catalog::Entries())
    widths.emplace_back(entry.fields.size(), Label(entry));
  // Sorting through reverse iterators puts the largest first: 299, 281, 219. Equal widths are
  // ordered by label, also descending.
  std::sort(widths.rbegin(), widths.rend());
  EXPECT_EQ(widths[0].second, "VARDAT");
  EXPECT_EQ(widths[0].first, 299u);
  EXPECT_EQ(widths[1].second, "BRKARTEI");
  EXPECT_LT(widths[2].first, widths[1].first);
}

}  // namespace
