// The German character order of Collate, handed to the engine by ApplyCollation.
#include "run/collate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/nsx_probe.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"
#include "xbase/collation.h"
#include "xbase/expression.h"
#include "xbase/nsx_index.h"
#include "xbase/sysprop.h"

namespace {

// Checks the German order that ApplyCollation hands to the engine where it takes effect: in direct
// comparisons, in upper() within key expressions, and in index tags; the last test looks at the
// Collate weights themselves. The order in force is shared state that outlives a test. Each test
// that calls ApplyCollation therefore first creates a RestoreByteOrder, whose destructor installs
// the weights 0 to 255 for the bytes 0 to 255, even when a failed ASSERT leaves the test early.
// Without it, later tests in the same process would run under the German order.
struct RestoreByteOrder {
  ~RestoreByteOrder() {
    std::array<uint16_t, 256> w{};
    for (int i = 0; i < 256; ++i) w[i] = static_cast<uint16_t>(i);
    xbase::sx_SysProp(xbase::kSysPropCollation, w.data());
  }
};

// Sorts Windows-1252 words of equal length (blank-padded) by an order.
std::vector<std::string> Sorted(std::vector<std::string> words, const xbase::Collation& c) {
  size_t n = 0;
  for (const auto& w : words) n = std::max(n, w.size());
  // Compare takes a single length for both words, so the shorter ones must be filled up before
  // sorting or it would read past their end.
  for (auto& w : words) w.resize(n, ' ');
  std::sort(words.begin(), words.end(), [&](const std::string& a, const std::string& b) {
    return c.Compare(reinterpret_cast<const uint8_t*>(a.data()),
                     reinterpret_cast<const uint8_t*>(b.data()), n) < 0;
  });
  // For a word of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // word is erased.
  for (auto& w : words) w.erase(w.find_last_not_of(' ') + 1);
  return words;
}

TEST(CollateTest, GermanOrderAgainstByteOrder) {
  RestoreByteOrder restore;
  const xbase::Collation bytes;
  ApplyCollation();
  // Has to be fetched after ApplyCollation to get the German order.
  const auto german = xbase::ActiveCollation();
  ASSERT_FALSE(german->byte_order());
  // Ä weighs the same as A, so "Ärzte" and "Azur" are decided by r before z, while by bytes 0xC4
  // comes after every ASCII letter. ß weighs one S: "Straße" precedes "Strasse" because e comes
  // before the second s. Words of equal weight, such as "Abel" and "abel", are expected with the
  // smaller byte first. Some literals are split because a hex escape would otherwise swallow a
  // following b or e.
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> german, byte_order;
  } cases[] = {
      {{"Bach", "Azur", "\xC4rzte", "Abel"},
       {"Abel", "\xC4rzte", "Azur", "Bach"},
       {"Abel", "Azur", "Bach", "\xC4rzte"}},
      {{"Otto", "\xD6l", "Ober"}, {"Ober", "\xD6l", "Otto"}, {"Ober", "Otto", "\xD6l"}},
      {{"Ufer",
        "\xDC"
        "bel",
        "Uhr"},
       {"\xDC"
        "bel",
        "Ufer", "Uhr"},
       {"Ufer", "Uhr",
        "\xDC"
        "bel"}},
      {{"Strat", "Strasse",
        "Stra\xDF"
        "e"},
       {"Stra\xDF"
        "e",
        "Strasse", "Strat"},
       {"Strasse", "Strat",
        "Stra\xDF"
        "e"}},
      {{"A1", "9", "Z", "0"}, {"0", "9", "A1", "Z"}, {"0", "9", "A1", "Z"}},
      {{"abel", "Bach", "Abel"}, {"Abel", "abel", "Bach"}, {"Abel", "Bach", "abel"}},
      {{"M\xFCller", "Mueller", "Muller", "Mut"},
       {"Mueller", "Muller", "M\xFCller", "Mut"},
       {"Mueller", "Muller", "Mut", "M\xFCller"}},
      {{"-x", "x", " x", "5x"}, {" x", "-x", "5x", "x"}, {" x", "-x", "5x", "x"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sorted(c.words, *german), c.german);
    EXPECT_EQ(Sorted(c.words, bytes), c.byte_order);
  }
}

TEST(CollateTest, UpperFollowsTheGermanOrder) {
  RestoreByteOrder restore;
  const xbase::RecordLayout layout({{"NAME", xbase::FieldType::Character, 8, 0}});
  const auto rec = testing_support::MakeRecord(layout, {"\xE4rzte\xF6\xFC\xDF"});
  // Filled with '?' so that a position Evaluate failed to write would show in the comparison. The
  // name has exactly eight bytes and fills the field without padding.
  std::string key(8, '?');
  const xbase::KeyExpression plain("upper(NAME)", layout);
  plain.Evaluate({&layout, rec.data()}, reinterpret_cast<uint8_t*>(key.data()));
  EXPECT_EQ(key, "\xE4RZTE\xF6\xFC\xDF");  // plain order: bytes >= 0x80 untouched

  ApplyCollation();
  // Built anew after the order has changed; the test does not cover an expression kept across the
  // change.
  const xbase::KeyExpression german("upper(NAME)", layout);
  german.Evaluate({&layout, rec.data()}, reinterpret_cast<uint8_t*>(key.data()));
  EXPECT_EQ(key, "\xC4RZTE\xD6\xDC\xDF");  // ä -> Ä, ö -> Ö, ü -> Ü, ß stays
}

TEST(CollateTest, IndexTagsFollowTheOrderInForce) {
  RestoreByteOrder restore;
  const xbase::RecordLayout layout({{"NAME", xbase::FieldType::Character, 10, 0}});
  const std::vector<std::string> names = {"Bach", "\xD6l", "Azur",     "Otto", "\xC4rzte",
                                          "Ober", "Abel",  "\xE4rger", "abel"};
  const auto walk = [&](bool german, const char* key) {
    // Only ever switches the German order on. The walk in byte order must therefore be the first
    // call, since the order stays in force until restore is destroyed.
    if (german) ApplyCollation();
    testing_support::TempDir dir;
    testing_support::MemoryRecords records(layout);
    // The first five names exist before the tag is created; the other four are added through
    // UpdateRecord, so both ways of building must agree on one order.
    for (size_t i = 0; i < 5; ++i) records.Add(testing_support::MakeRecord(layout, {names[i]}));
    auto index = xbase::NsxIndex::Create(dir / "t.nsx");
    index->CreateTag({"NAME", key, "", false, false}, layout, records);  // in bulk
    index->Bind(layout);
    for (size_t i = 5; i < names.size(); ++i) {  // and one by one
      records.Add(testing_support::MakeRecord(layout, {names[i]}));
      const auto view = records.View(records.RecordCount());
      // Record numbers start at 1, so the count after Add is the number of the new record. The
      // null pointer stands where an earlier version of the record would go.
      index->UpdateRecord(records.RecordCount(), nullptr, &view);
    }
    EXPECT_NO_THROW(index->CheckTag(0));
    std::vector<std::string> out;
    for (const auto& e : testing_support::WalkForward(*index, 0)) {
      out.push_back(e.second.substr(0, e.second.find_last_not_of(' ') + 1));
    }
    return out;
  };
  EXPECT_EQ(walk(false, "NAME"),
            (std::vector<std::string>{"Abel", "Azur", "Bach", "Ober", "Otto", "abel", "\xC4rzte",
                                      "\xD6l", "\xE4rger"}));
  EXPECT_EQ(walk(true, "NAME"),
            (std::vector<std::string>{"Abel", "abel", "\xE4rger", "\xC4rzte", "Azur", "Bach",
                                      "Ober", "\xD6l", "Otto"}));
  // "Abel" and "abel" both give the key "ABEL", and both entries must be kept.
  EXPECT_EQ(walk(true, "upper(NAME)"),
            (std::vector<std::string>{"ABEL", "ABEL", "\xC4RGER", "\xC4RZTE", "AZUR", "BACH",
                                      "OBER", "\xD6L", "OTTO"}));
}

TEST(CollateTest, EveryByteHasItsPlace) {
  // Digits before letters, blank before everything printable, and each letter group together.
  EXPECT_LT(Collate[' '], Collate['!']);
  EXPECT_LT(Collate['9'], Collate['A']);
  EXPECT_EQ(Collate['A'], Collate['a']);
  EXPECT_EQ(Collate['A'], Collate[0xC4]);
  EXPECT_EQ(Collate['O'], Collate[0xF6]);
  EXPECT_EQ(Collate['U'], Collate[0xDC]);
  EXPECT_EQ(Collate['S'], Collate[0xDF]);
  EXPECT_LT(Collate['A'], Collate['B']);
  EXPECT_LT(Collate['Z'], Collate[0xDE]);
  // Only letters share weights: every non-letter weight is unique.
  std::vector<int> uses(65536);
  // One slot for each possible 16-bit weight, counting how many of the 256 bytes use it.
  for (int b = 0; b < 256; ++b) ++uses[Collate[b]];
  // A sample of non-letters from different parts of the code page; a count of 1 means that no
  // other byte shares the weight.
  for (int b : {0x00, 0x20, 0x21, 0x30, 0x39, 0x40, 0x5B, 0x80, 0xA0, 0xD7, 0xF7}) {
    EXPECT_EQ(uses[Collate[b]], 1) << b;
  }
}

}  // namespace
