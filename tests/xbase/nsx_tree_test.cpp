// Index maintenance against a model: after every sequence of appends, changes and removals
// the tags walk (forwards and backwards, before and after reopening the file) exactly like
// the sorted list of (key, record number) that the records give, and every tree passes the
// full check (order, depth, leaf encodings against their separators).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/nsx_probe.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/nsx_index.h"

namespace {

using testing_support::Entry;
using testing_support::MakeRecord;
using xbase::FieldType;

// A table in memory with its index file on disk; every record write goes through
// UpdateRecord like the table component does it.
class Harness {
 public:
  Harness(xbase::RecordLayout layout, std::vector<xbase::TagSpec> specs)
      : layout_(std::move(layout)), specs_(std::move(specs)), records_(layout_) {
    path_ = dir_ / "t.nsx";
    index_ = xbase::NsxIndex::Create(path_);
    for (const auto& s : specs_) index_->CreateTag(s, layout_, records_);
    index_->Bind(layout_);
  }

  // Builds the tags in bulk over records that are already there.
  void Rebuild() {
    index_ = xbase::NsxIndex::Create(path_);
    for (const auto& s : specs_) index_->CreateTag(s, layout_, records_);
    index_->Bind(layout_);
  }

  // A record that the tags learn of at the next Rebuild only.
  void Load(const std::vector<std::string>& values, bool deleted = false) {
    records_.Add(MakeRecord(layout_, values, deleted));
  }

  uint32_t Append(const std::vector<std::string>& values, bool deleted = false) {
    records_.Add(MakeRecord(layout_, values, deleted));
    const uint32_t recno = records_.RecordCount();
    const auto view = records_.View(recno);
    index_->UpdateRecord(recno, nullptr, &view);
    return recno;
  }

  // Rewrites a record (fields and deletion flag) and tells the index old and new.
  void Change(uint32_t recno, const std::vector<std::string>& values, bool deleted = false) {
    const std::vector<uint8_t> before = records_.at(recno);
    records_.at(recno) = MakeRecord(layout_, values, deleted);
    const xbase::RecordView old_view{&layout_, before.data()};
    const auto new_view = records_.View(recno);
    index_->UpdateRecord(recno, &old_view, &new_view);
  }

  void SetDeleted(uint32_t recno, bool deleted) {
    const std::vector<uint8_t> before = records_.at(recno);
    records_.at(recno)[0] = deleted ? '*' : ' ';
    const xbase::RecordView old_view{&layout_, before.data()};
    const auto new_view = records_.View(recno);
    index_->UpdateRecord(recno, &old_view, &new_view);
  }

  // Takes a record's entries out of every tag; it stays in memory as a "blank" that no tag
  // holds (records are never removed from a table except by a rebuild).
  void Drop(uint32_t recno) {
    const auto view = records_.View(recno);
    index_->UpdateRecord(recno, &view, nullptr);
    dropped_.push_back(recno);
  }

  // What every tag must hold, from the records alone.
  std::vector<Entry> Model(size_t tag) const {
    const xbase::TagSpec& s = specs_[tag];
    const xbase::KeyExpression key(s.key, layout_);
    std::optional<xbase::ForCondition> cond;
    if (!s.condition.empty()) cond.emplace(s.condition, layout_);
    std::vector<Entry> out;
    auto& records = const_cast<testing_support::MemoryRecords&>(records_);
    for (uint32_t r = 1; r <= records.RecordCount(); ++r) {
      if (std::find(dropped_.begin(), dropped_.end(), r) != dropped_.end()) continue;
      const auto view = records.View(r);
      if (cond && !cond->Evaluate(view)) continue;
      std::string k(key.length(), '\0');
      key.Evaluate(view, reinterpret_cast<uint8_t*>(k.data()));
      out.emplace_back(r, k);
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    if (s.unique) {
      out.erase(std::unique(out.begin(), out.end(),
                            [](const Entry& a, const Entry& b) { return a.second == b.second; }),
                out.end());
    }
    if (s.descending) std::reverse(out.begin(), out.end());
    return out;
  }

  void Verify(const std::string& when) {
    for (size_t t = 0; t < specs_.size(); ++t) {
      const std::string what = when + ", tag " + specs_[t].name;
      ASSERT_NO_THROW(index_->CheckTag(t)) << what;
      const auto model = Model(t);
      ASSERT_EQ(testing_support::WalkForward(*index_, t), model) << what;
      auto backward = testing_support::WalkBackward(*index_, t);
      std::reverse(backward.begin(), backward.end());
      ASSERT_EQ(backward, model) << what;
    }
  }

  void Reopen() {
    index_->Flush();
    index_.reset();
    index_ = xbase::NsxIndex::Open(path_, true);
    index_->Bind(layout_);
  }

  xbase::NsxIndex& index() { return *index_; }
  const xbase::RecordLayout& layout() const { return layout_; }
  uint32_t count() { return records_.RecordCount(); }
  const std::string& path() const { return path_; }

 private:
  testing_support::TempDir dir_;
  xbase::RecordLayout layout_;
  std::vector<xbase::TagSpec> specs_;
  testing_support::MemoryRecords records_;
  std::vector<uint32_t> dropped_;
  std::string path_;
  std::unique_ptr<xbase::NsxIndex> index_;
};

// A text of `width` letters that compresses badly (so that few entries fit a page), led by
// a sortable number.
std::string Wide(uint32_t n, size_t width) {
  std::string s = std::to_string(100000 + n);
  std::mt19937 gen(n);
  while (s.size() < width) s += static_cast<char>('A' + gen() % 26);
  return s;
}

struct Sequence {
  const char* name;
  size_t width;  // of the key field NAME
  std::function<void(Harness&, std::mt19937&)> run;
};

TEST(NsxTreeTest, SequencesAgainstTheModel) {
  const Sequence sequences[] = {
      {"ascending appends split leaves and the root", 250,
       [](Harness& h, std::mt19937&) {
         for (uint32_t i = 0; i < 300; ++i) h.Append({Wide(i, 250), std::to_string(i)});
       }},
      {"descending appends insert at the front of leaves", 250,
       [](Harness& h, std::mt19937&) {
         for (uint32_t i = 300; i-- > 0;) h.Append({Wide(i, 250), std::to_string(i)});
       }},
      {"random appends and removals", 250,
       [](Harness& h, std::mt19937& gen) {
         std::vector<uint32_t> live;
         for (int step = 0; step < 700; ++step) {
           if (live.empty() || gen() % 3 != 0) {
             live.push_back(h.Append({Wide(gen() % 5000, 250), std::to_string(step)}));
           } else {
             const size_t i = gen() % live.size();
             h.Drop(live[i]);
             live.erase(live.begin() + static_cast<ptrdiff_t>(i));
           }
           if (step % 50 == 0) h.Verify("step " + std::to_string(step));
         }
       }},
      {"removing everything empties leaves, branches and the root", 250,
       [](Harness& h, std::mt19937& gen) {
         std::vector<uint32_t> live;
         for (uint32_t i = 0; i < 250; ++i) live.push_back(h.Append({Wide(i * 7 % 250, 250), "1"}));
         h.Verify("full");
         std::shuffle(live.begin(), live.end(), gen);
         for (size_t i = 0; i < live.size(); ++i) {
           h.Drop(live[i]);
           if (i % 10 == 0) h.Verify("removed " + std::to_string(i));
         }
       }},
      {"short keys, many per page, changes of keys", 12,
       [](Harness& h, std::mt19937& gen) {
         for (uint32_t i = 0; i < 3000; ++i) h.Append({"K" + std::to_string(gen() % 900), "5"});
         h.Verify("appended");
         for (int step = 0; step < 1500; ++step) {
           const uint32_t r = 1 + gen() % h.count();
           h.Change(r, {"K" + std::to_string(gen() % 900), std::to_string(gen() % 50)});
         }
       }},
      {"one key for every record (full duplicates)", 20,
       [](Harness& h, std::mt19937& gen) {
         std::vector<uint32_t> live;
         for (uint32_t i = 0; i < 1200; ++i) live.push_back(h.Append({"SAME", "1"}));
         std::shuffle(live.begin(), live.end(), gen);
         for (size_t i = 0; i < 400; ++i) h.Drop(live[i]);
       }},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.name);
    xbase::RecordLayout layout({{"NAME", FieldType::Character, static_cast<uint16_t>(s.width), 0},
                                {"NUM", FieldType::Numeric, 6, 0}});
    Harness h(layout, {{"NAME", "NAME", "", false, false},
                       {"NUMDESC", "str(NUM,6)+NAME", "", true, false},
                       {"NUMS", "NUM", "", false, false}});
    std::mt19937 gen(42);
    s.run(h, gen);
    h.Verify("after the sequence");
    h.Reopen();
    h.Verify("after reopening");
    // More changes on the reopened file still keep the trees right.
    for (uint32_t i = 0; i < 40; ++i) h.Append({Wide(900000 + i, s.width), "7"});
    h.Verify("after appending to the reopened file");
  }
}

// A bulk build sorts its entries in runs and merges them: with several runs, full duplicates
// that cross the runs' borders, a FOR condition and a descending unique tag, the trees
// hold exactly the order of one sort over all entries.
TEST(NsxTreeTest, ABulkBuildOverSeveralSortRunsKeepsTheOrderOfOneSort) {
  xbase::RecordLayout layout(
      {{"NAME", FieldType::Character, 12, 0}, {"NUM", FieldType::Numeric, 6, 0}});
  Harness h(layout, {{"NAME", "NAME", ".not. deleted()", false, false},
                     {"NUMDESC", "str(NUM,6)", "", true, true}});
  std::mt19937 gen(7);
  // 150,000 records: three runs of 65,536 entries and the rest. Few names, so that every key
  // occurs in every run and only the record number decides among equal keys.
  for (uint32_t i = 0; i < 150000; ++i) {
    h.Load({"K" + std::to_string(gen() % 40), std::to_string(gen() % 3000)}, gen() % 10 == 0);
  }
  h.Rebuild();
  h.Verify("built in bulk");
}

TEST(NsxTreeTest, ManyFixtureRecordsAfterAppendsChangesAndDeletions) {
  const auto json = testing_support::JsonValue::Parse(
      testing_support::ReadFile(testing_support::FixtureDir("many") + "/expected.json"));
  xbase::RecordLayout layout({{"CODE", FieldType::Character, 6, 0},
                              {"VNNR", FieldType::Numeric, 5, 0},
                              {"KANR", FieldType::Numeric, 5, 0},
                              {"DATUM", FieldType::Date, 8, 0}});
  Harness h(layout, {{"KEY", "str(VNNR,5)+str(KANR,5)", "", false, false},
                     {"CODE", "code", "", false, false},
                     {"DAT", "dtos(DATUM)", "", true, false},
                     {"ACTIVE", "upper(CODE)", ".not. DELETED()", false, false},
                     {"DATE", "DATUM", "", false, false}});
  for (const auto& r : json["records"].AsArray()) {
    const auto& v = r["values"];
    h.Append(
        {v["CODE"].AsString(), v["VNNR"].AsString(), v["KANR"].AsString(), v["DATUM"].AsString()});
  }
  h.Verify("appended one by one");
  h.Rebuild();
  h.Verify("built in bulk");
  std::mt19937 gen(7);
  for (int step = 0; step < 600; ++step) {
    const uint32_t r = 1 + gen() % h.count();
    switch (gen() % 4) {
      case 0:
        h.Change(r, {"X" + std::to_string(gen() % 100), std::to_string(gen() % 2000),
                     std::to_string(gen() % 120), "2024" + std::to_string(10 + gen() % 3) + "15"});
        break;
      case 1:
        h.SetDeleted(r, gen() % 2 == 0);
        break;
      case 2:
        h.Append({"N" + std::to_string(step), std::to_string(gen() % 2000), "1", "19991231"});
        break;
      default:
        h.Change(r, {"", "", "", ""});  // a blank record
        break;
    }
  }
  h.Verify("after the changes");
  h.Reopen();
  h.Verify("after reopening");
}

TEST(NsxTreeTest, CursorFollowsChangesWhileWalking) {
  xbase::RecordLayout layout({{"NAME", FieldType::Character, 30, 0}});
  Harness h(layout, {{"NAME", "NAME", "", false, false}});
  for (uint32_t i = 0; i < 400; ++i) h.Append({Wide(i, 30)});
  auto cursor = h.index().OpenCursor(0);
  // Remove every entry just after the cursor has read it: the walk still sees each once.
  std::vector<uint32_t> seen;
  for (bool ok = cursor->First(); ok; ok = cursor->Next()) {
    seen.push_back(cursor->RecNo());
    h.Drop(cursor->RecNo());
  }
  EXPECT_EQ(seen.size(), 400u);
  for (uint32_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i + 1);
  h.Verify("all removed while walking");
}

TEST(NsxTreeTest, SeekFindsTheFirstEntryNotBeforeTheKey) {
  xbase::RecordLayout layout({{"NAME", FieldType::Character, 4, 0}});
  const char* names[] = {"BB", "DD", "BB", "FF", "AA"};  // records 1..5
  for (const bool descending : {false, true}) {
    Harness h(layout, {{"NAME", "NAME", "", descending, false}});
    for (const char* n : names) h.Append({n});
    const struct {
      const char* key;
      bool found;
      uint32_t recno;  // 0: off the end
    } asc[] = {{"AA  ", true, 5},  {"BB  ", true, 1}, {"CC  ", false, 2},
               {"A   ", false, 5}, {"FF  ", true, 4}, {"ZZ  ", false, 0}},
      desc[] = {{"AA  ", true, 5},  {"BB  ", true, 3}, {"CC  ", false, 3},
                {"A   ", false, 0}, {"FF  ", true, 4}, {"ZZ  ", false, 4}};
    auto cursor = h.index().OpenCursor(0);
    for (const auto& c : descending ? desc : asc) {
      const bool found = cursor->Seek(reinterpret_cast<const uint8_t*>(c.key));
      EXPECT_EQ(found, c.found) << c.key << (descending ? " descending" : "");
      EXPECT_EQ(cursor->Valid() ? cursor->RecNo() : 0u, c.recno) << c.key;
    }
  }
}

TEST(NsxTreeTest, NumericAndDateKeysOrderByValue) {
  xbase::RecordLayout layout({{"PRICE", FieldType::Numeric, 9, 2}, {"DAY", FieldType::Date, 8, 0}});
  Harness h(layout, {{"PRICE", "PRICE", "", false, false}, {"DAY", "DAY", "", true, false}});
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"-5.25", "20240229"},   {"1000", "19991231"}, {"0", ""},
      {"-1000.5", "20000101"}, {"3.99", "00000000"}, {"12.5", "20240115"},
      {"-0.01", "18991231"},   {"", "20240114"}};
  for (const auto& [price, day] : rows) h.Append({price, day});
  h.Verify("built by appends");
  // The walk itself: prices ascending, days descending (blank/invalid dates are 0, last).
  std::vector<uint32_t> by_price, by_day;
  for (const auto& e : testing_support::WalkForward(h.index(), 0)) by_price.push_back(e.first);
  for (const auto& e : testing_support::WalkForward(h.index(), 1)) by_day.push_back(e.first);
  EXPECT_EQ(by_price, (std::vector<uint32_t>{4, 1, 7, 3, 8, 5, 6, 2}));
  EXPECT_EQ(by_day, (std::vector<uint32_t>{1, 6, 8, 4, 2, 7, 5, 3}));
}

TEST(NsxTreeTest, ForConditionKeepsDeletedRecordsOut) {
  xbase::RecordLayout layout({{"NAME", FieldType::Character, 8, 0}});
  Harness h(layout, {{"ACTIVE", "upper(NAME)", ".not. DELETED()", false, false},
                     {"ALL", "upper(NAME)", "", false, false}});
  h.Append({"anna"});
  h.Append({"bert"}, true);
  h.Append({"carl"});
  auto recnos = [&](size_t tag) {
    std::vector<uint32_t> out;
    for (const auto& e : testing_support::WalkForward(h.index(), tag)) out.push_back(e.first);
    return out;
  };
  EXPECT_EQ(recnos(0), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(recnos(1), (std::vector<uint32_t>{1, 2, 3}));
  h.SetDeleted(1, true);  // deleting takes it out of ACTIVE only
  h.SetDeleted(2, false);
  EXPECT_EQ(recnos(0), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(recnos(1), (std::vector<uint32_t>{1, 2, 3}));
  h.Change(3, {"aaron"}, true);  // key and deletion change together
  EXPECT_EQ(recnos(0), (std::vector<uint32_t>{2}));
  EXPECT_EQ(recnos(1), (std::vector<uint32_t>{3, 1, 2}));
  h.Verify("end");
}

TEST(NsxTreeTest, UniqueTagKeepsTheFirstRecordOfAKey) {
  xbase::RecordLayout layout({{"NAME", FieldType::Character, 8, 0}});
  Harness h(layout, {{"U", "NAME", "", false, true}});
  h.Append({"x"});
  h.Append({"y"});
  h.Append({"x"});  // not added: the key is there
  auto recnos = [&] {
    std::vector<uint32_t> out;
    for (const auto& e : testing_support::WalkForward(h.index(), 0)) out.push_back(e.first);
    return out;
  };
  EXPECT_EQ(recnos(), (std::vector<uint32_t>{1, 2}));
  h.Change(3, {"z"});  // record 3 had no entry: tolerated, and now it gets one
  EXPECT_EQ(recnos(), (std::vector<uint32_t>{1, 2, 3}));
  h.Rebuild();  // in bulk the lowest record number of a key stays
  EXPECT_EQ(recnos(), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(NsxTreeTest, UniqueTagFindsKeysInBranchesToo) {
  // Many distinct keys: some of them end up in branch pages; adding any of them again must
  // leave the tag as it is.
  xbase::RecordLayout layout({{"NAME", FieldType::Character, 30, 0}});
  Harness h(layout, {{"U", "NAME", "", false, true}});
  for (uint32_t i = 0; i < 2000; ++i) h.Append({Wide(i, 30)});
  h.Rebuild();
  ASSERT_GT(h.index().CheckTag(0).branch_keys, 10u);
  for (uint32_t i = 0; i < 2000; ++i) h.Append({Wide(i, 30)});
  const auto entries = testing_support::WalkForward(h.index(), 0);
  ASSERT_EQ(entries.size(), 2000u);
  for (uint32_t i = 0; i < 2000; ++i) EXPECT_EQ(entries[i].first, i + 1);
  h.Verify("keys added twice");
}

// A source of `count` records whose keys cycle through a few names.
class CountedRecords : public xbase::RecordSource {
 public:
  CountedRecords(const xbase::RecordLayout& layout, uint32_t count)
      : layout_(layout), count_(count) {}
  uint32_t RecordCount() override { return count_; }
  void ForEach(const std::function<void(uint32_t, const xbase::RecordView&)>& visit) override {
    const char* names[] = {"delta", "alpha", "charlie", "bravo"};
    std::vector<std::vector<uint8_t>> recs;
    for (const char* n : names) recs.push_back(MakeRecord(layout_, {n}));
    for (uint32_t r = 1; r <= count_; ++r) visit(r, {&layout_, recs[r % 4].data()});
  }

 private:
  const xbase::RecordLayout& layout_;
  uint32_t count_;
};

TEST(NsxTreeTest, RecordNumbersOfThreeAndFourBytes) {
  testing_support::TempDir dir;
  const xbase::RecordLayout layout({{"NAME", FieldType::Character, 10, 0}});
  CountedRecords records(layout, 70000);  // bulk build: every leaf with 3-byte numbers
  auto index = xbase::NsxIndex::Create(dir / "t.nsx");
  index->CreateTag({"NAME", "NAME", "", false, false}, layout, records);
  index->Bind(layout);
  const std::string bytes = testing_support::ReadFile(dir / "t.nsx");
  for (size_t at = 1024; at < bytes.size(); at += 1024) {
    if (bytes[at] == 2 || bytes[at] == 3) {
      EXPECT_EQ(bytes[at + 1], 3) << "leaf at " << at;
    }
  }
  // Single inserts with wider numbers re-encode their leaf with 4-byte numbers.
  const auto rec = MakeRecord(layout, {"bravo"});
  const xbase::RecordView view{&layout, rec.data()};
  for (uint32_t recno : {16777216u, 4000000000u, 70001u})
    index->UpdateRecord(recno, nullptr, &view);
  index->Flush();
  auto reopened = xbase::NsxIndex::Open(dir / "t.nsx", false);
  EXPECT_NO_THROW(reopened->CheckTag(0));
  std::vector<uint32_t> bravo;
  for (const auto& e : testing_support::WalkForward(*reopened, 0)) {
    if (e.second.rfind("bravo", 0) == 0) bravo.push_back(e.first);
  }
  ASSERT_EQ(bravo.size(), 17500u + 3);
  EXPECT_EQ(bravo[0], 3u);
  EXPECT_EQ(bravo[bravo.size() - 4], 69999u);
  EXPECT_EQ(bravo[bravo.size() - 3], 70001u);
  EXPECT_EQ(bravo[bravo.size() - 2], 16777216u);
  EXPECT_EQ(bravo.back(), 4000000000u);
}

TEST(NsxTreeTest, AMissingEntryOfAnOrdinaryTagIsReported) {
  xbase::RecordLayout layout({{"NAME", FieldType::Character, 8, 0}});
  Harness h(layout, {{"NAME", "NAME", "", false, false}});
  h.Append({"x"});
  const auto stranger = MakeRecord(layout, {"never"});
  const auto next = MakeRecord(layout, {"other"});
  const xbase::RecordView before{&layout, stranger.data()}, after{&layout, next.data()};
  try {
    h.index().UpdateRecord(1, &before, &after);
    FAIL() << "accepted";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt);
    EXPECT_NE(std::string(e.what()).find("Datensatz 1 fehlt im Tag NAME"), std::string::npos)
        << e.what();
  }
}

}  // namespace
