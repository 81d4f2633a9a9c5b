// Spot checks of single fields and tags, typed by hand: names in mixed letter case, decimals,
// the widest character field, key expressions with their own letter case, and every
// descending tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/entry.h"
#include "test_util.h"

namespace {

using catalog::Entry;
using catalog::FieldSpec;
using catalog::TagSpec;
using catalog_test::Get;
using catalog_test::Label;

// Looks up each entry by its request name and compares one field in all four parts. The position
// is part of the check: a field inserted or removed earlier in the entry shifts the later ones and
// fails the case.
TEST(CatalogDetailsTest, FieldsAtTheirPositions) {
  const struct {
    const char* request;
    size_t position;  // 0-based
    // Name, type, width, decimals. As usual in xBase tables, the width of an 'N' field counts the
    // decimal point too: 7 with 2 decimals has room for 9999.99, and 6 with 4 for 9.9999.
    FieldSpec field;
  } cases[] = {
      {"ARTIKEL", 0, {"ART_NR", 'N', 8, 0}},        {"ARTIKEL", 8, {"ART_EK", 'N', 7, 2}},
      {"ARTIKEL", 16, {"ART_DAT", 'D', 8, 0}},      {"ARTIKEL", 63, {"UDI_NR", 'C', 20, 0}},
      {"KUNDETT", 86, {"BonEinJN", 'C', 1, 0}},     {"BRKARTEI", 3, {"VL_AUFNR", 'N', 20, 4}},
      {"BRKARTEI", 231, {"VL_RGRFOrg", 'N', 7, 2}}, {"BRKARTEI", 280, {"VL_RGLN_F", 'N', 7, 2}},
      {"CLANPASS", 8, {"AP_Add", 'N', 5, 2}},       {"WOCHSTAT", 0, {"Tag", 'C', 40, 0}},
      {"WOCHSTAT", 1, {"Glas_STK", 'N', 5, 0}},     {"WOCHSUM", 24, {"KLPFLEGE_NUMS", 'N', 12, 2}},
      {"GL6TYP", 10, {"BRECHINDEX", 'N', 6, 4}},    {"GL6INFO", 4, {"INFZEIL", 'C', 250, 0}},
      {"TABELLEN", 5, {"SPA_VIS", 'L', 1, 0}},      {"VARDAT3", 0, {"VD_MW", 'N', 4, 1}},
      {"VARDAT", 298, {"ABSZU", 'C', 20, 0}},
  };
  for (const auto& c : cases) {
    const Entry& entry = Get(c.request);
    // Must come before the indexing, which has no bounds check of its own. A failure here ends the
    // whole test, so the cases after it are not run.
    ASSERT_LT(c.position, entry.fields.size()) << c.request;
    const FieldSpec& field = entry.fields[c.position];
    // The four comparisons below print no case of their own; this adds it, such as "ARTIKEL #8".
    SCOPED_TRACE(std::string(c.request) + " #" + std::to_string(c.position));
    EXPECT_EQ(field.name, c.field.name);
    EXPECT_EQ(field.type, c.field.type);
    EXPECT_EQ(field.width, c.field.width);
    EXPECT_EQ(field.decimals, c.field.decimals);
  }
}

// Keys are compared as text, not by meaning, so DToS and dtos count as different. GLTYP and GL6TYP
// both have a GLIND at position 1, told apart only by the str() arguments: 5,3 against 6,4, the
// latter being the width and decimals of BRECHINDEX in GL6TYP above. Direction is left to the next
// test.
TEST(CatalogDetailsTest, TagsAtTheirPositions) {
  const struct {
    const char* request;
    size_t position;
    const char* name;
    const char* key;
  } cases[] = {
      {"ARTIKEL", 9, "artlimo", "upper(art_lnam)+upper(art_lin)+upper(art_mod)"},
      {"AGENDA", 1, "AGMIT", "AR_NR+DToS(DATUM)+str(NZEIT,4)"},
      {"CHRONIK", 1, "AGENDA", "DToS(DATUM)+str(ZEIT)"},
      {"ADRESSEN", 2, "ADPLZ", "upper(PLZ)+upper(strasse)+upper(sortname)+upper(hnr)"},
      {"KUDOKU", 5, "KUSORT", "upper(SORT)"},
      {"CLANPASS", 1, "CLVERDAT", "Str(VNNR,5)+Str(KANR,5)+dtos(DATUM)"},
      {"BRBEIDRU", 1, "BBVKNR", "STR(VNNR,5)+STR(KANR,5)"},
      {"GLTYP", 1, "GLIND", "staerken+material+str(brechindex,5,3)"},
      {"GL6TYP", 1, "GLIND", "staerken+material+str(brechindex,6,4)"},
      {"GRIDCOL", 0, "cols2hide", "upper(USERNAME)+upper(FORMNAME)+upper(GRIDNAME)"},
      {"PERSZEIT", 2, "PNR2", "upper(dtos(DATUM)+PNR)"},
      {"GUTSCHEIN", 0, "GSNR", "upper(GSNR)"},
  };
  for (const auto& c : cases) {
    const Entry& entry = Get(c.request);
    ASSERT_LT(c.position, entry.tags.size()) << c.request;
    EXPECT_EQ(entry.tags[c.position].name, c.name) << c.request;
    EXPECT_EQ(entry.tags[c.position].key, c.key) << c.request;
  }
}

// Walks the whole catalog, so a descending tag that is missing from the list fails just like a
// listed one that is ascending or gone.
TEST(CatalogDetailsTest, ExactlyTheseTagsAreDescending) {
  const std::vector<std::string> expected = {
      "MAILVERS.mdatzeit", "ADRESSEN.ADUMS", "AUFKUEB.LFDNR",     "KUDOKU.KUBR", "KUDOKU.KUDAT",
      "KUDOKU.KUTERM",     "LIDOKU.KUDAT",   "CLANPASS.CLVERDAT", "URLAUB.PNR",  "URLAUB.VON",
      "PERSMONAT.PNR",     "PERSZEIT.PNR",   "PERSZEIT.PNR2",
  };
  std::vector<std::string> actual;
  for (const Entry& entry : catalog::Entries()) {
    for (const TagSpec& tag : entry.tags) {
      if (tag.descending) actual.push_back(Label(entry) + "." + std::string(tag.name));
    }
  }
  std::sort(actual.begin(), actual.end());
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  // Sorted vectors rather than sets: order in the catalog does not matter, but a label that turns
  // up twice still fails.
  EXPECT_EQ(actual, sorted);
}

}  // namespace
