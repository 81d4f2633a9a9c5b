// Tags kept right by the table component while records are appended, edited and deleted: the
// `many` fixture table (trees with branch pages) against a model of the records, walked
// forwards and backwards, before and after reopening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/temp_dir.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace {

using testing_support::JsonValue;

// One record of the `many` table as the test keeps it.
struct ManyRecord {
  std::string code;  // up to 6 characters, no trailing blanks
  int vnnr = 0;
  int kanr = 0;
  std::string datum;  // YYYYMMDD or empty
  bool deleted = false;
};

// The keys of the three tags, computed here from the values (plain byte order).
std::string KeyOf(const ManyRecord& r, const std::string& tag) {
  char buffer[16];
  if (tag == "KEY") {
    std::snprintf(buffer, sizeof buffer, "%5d%5d", r.vnnr, r.kanr);
    return buffer;
  }
  if (tag == "CODE") return r.code + std::string(6 - r.code.size(), ' ');
  return r.datum.empty() ? std::string(8, ' ') : r.datum;  // DAT: dtos(DATUM)
}

// Record numbers in the tag's order (DAT is descending); deleted records left out when hidden.
std::vector<uint32_t> ModelOrder(const std::vector<ManyRecord>& records, const std::string& tag,
                                 bool hide_deleted) {
  std::vector<std::pair<std::string, uint32_t>> entries;
  for (size_t i = 0; i < records.size(); ++i) {
    if (hide_deleted && records[i].deleted) continue;
    entries.emplace_back(KeyOf(records[i], tag), static_cast<uint32_t>(i + 1));
  }
  std::sort(entries.begin(), entries.end());
  if (tag == "DAT") std::reverse(entries.begin(), entries.end());
  std::vector<uint32_t> out;
  for (const auto& e : entries) out.push_back(e.second);
  return out;
}

std::vector<ManyRecord> FixtureRecords() {
  const JsonValue json = JsonValue::Parse(
      testing_support::ReadFile(testing_support::FixtureDir("many") + "/expected.json"));
  std::vector<ManyRecord> out;
  for (const JsonValue& r : json["records"].AsArray()) {
    const JsonValue& v = r["values"];
    ManyRecord m;
    m.code = v["CODE"].AsString();
    while (!m.code.empty() && m.code.back() == ' ') m.code.pop_back();
    m.vnnr = v["VNNR"].AsString().empty() ? 0 : std::stoi(v["VNNR"].AsString());
    m.kanr = v["KANR"].AsString().empty() ? 0 : std::stoi(v["KANR"].AsString());
    m.datum = v["DATUM"].AsString();
    m.deleted = r["deleted"].AsBool();
    out.push_back(m);
  }
  return out;
}

// A small deterministic generator, so that a failure can be repeated.
class Numbers {
 public:
  uint32_t Next(uint32_t below) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>((state_ >> 33) % below);
  }

 private:
  uint64_t state_ = 20240617;
};

ManyRecord RandomRecord(Numbers& n) {
  ManyRecord m;
  const uint32_t kind = n.Next(10);
  if (kind == 0) {
    m.code = "";
  } else if (kind == 1) {
    m.code = "k" + std::to_string(n.Next(100));
  } else {
    m.code = std::string(1, static_cast<char>('A' + n.Next(26))) +
             std::string(1, static_cast<char>('A' + n.Next(26))) +
             std::to_string(1000 + n.Next(9000));
  }
  m.vnnr = static_cast<int>(1 + n.Next(1500));
  m.kanr = static_cast<int>(n.Next(120));
  if (n.Next(12) != 0) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04u%02u%02u", 1990 + n.Next(35), 1 + n.Next(12),
                  1 + n.Next(28));
    m.datum = buffer;
  }
  return m;
}

void Store(xbase::Table& table, const ManyRecord& m) {
  table.SetValue("CODE", m.code);
  table.SetValue("VNNR", static_cast<double>(m.vnnr));
  table.SetValue("KANR", static_cast<double>(m.kanr));
  table.SetValue("DATUM", m.datum.empty() ? xbase::Value(xbase::Null{}) : xbase::Value(m.datum));
}

void WalkBoth(xbase::Table& table, std::vector<uint32_t>* forwards,
              std::vector<uint32_t>* backwards) {
  forwards->clear();
  backwards->clear();
  for (table.First(); !table.Eof(); table.Next()) forwards->push_back(table.RecNo());
  if (forwards->empty()) return;
  uint32_t at = table.RecNo();
  backwards->push_back(at);
  for (;;) {
    table.Skip(-1);
    if (table.RecNo() == at) break;
    at = table.RecNo();
    backwards->push_back(at);
  }
  std::reverse(backwards->begin(), backwards->end());
}

void ExpectTagsAsModel(xbase::Table& table, const std::vector<ManyRecord>& model, bool hide_deleted,
                       const std::string& when) {
  for (const std::string tag : {"KEY", "CODE", "DAT"}) {
    SCOPED_TRACE(when + ", Tag " + tag + (hide_deleted ? ", gelöschte verborgen" : ""));
    table.SetIndexName(tag);
    std::vector<uint32_t> forwards, backwards;
    WalkBoth(table, &forwards, &backwards);
    const std::vector<uint32_t> want = ModelOrder(model, tag, hide_deleted);
    ASSERT_EQ(forwards.size(), want.size());
    EXPECT_TRUE(forwards == want);
    EXPECT_TRUE(backwards == want);
  }
  table.SetIndexName("");
}

void OpenMany(xbase::Table& table, const std::string& folder, bool exclusive) {
  table.SetDatabaseName(folder);
  table.SetTableName("MANY.DBF");  // any letter case finds the files
  table.SetExclusive(exclusive);
  table.Open();
}

TEST(TableIndexMaintenance, ManyTagsFollowAppendsEditsAndDeletes) {
  testing_support::TempDir dir;
  testing_support::CopyFixture("many", dir.path());
  std::filesystem::remove(dir / "many.nsx");
  std::vector<ManyRecord> model = FixtureRecords();

  xbase::Environment visible;
  visible.Deleted = false;
  xbase::Environment hidden;  // the default of a run: deleted records hidden
  {
    xbase::Table table(visible);
    OpenMany(table, dir.path(), true);
    table.IndexTag("", "KEY", "str(VNNR,5)+str(KANR,5)", 0, false, "");
    table.IndexTag("", "CODE", "code", 0, false, "");
    table.IndexTag("", "DAT", "dtos(DATUM)", 0, true, "");
  }
  {
    xbase::Table table(visible);
    OpenMany(table, dir.path(), false);
    ExpectTagsAsModel(table, model, false, "nach dem Wiederöffnen");
  }

  Numbers n;
  {
    xbase::Table table(hidden);
    OpenMany(table, dir.path(), false);
    table.SetIndexName("KEY");  // changes while a tag controls the order
    for (int i = 0; i < 300; ++i) {
      const ManyRecord m = RandomRecord(n);
      table.Append();
      Store(table, m);
      table.Post();
      model.push_back(m);
      ASSERT_EQ(table.RecNo(), model.size());
    }
    for (int i = 0; i < 200; ++i) {
      const uint32_t r = 1 + n.Next(static_cast<uint32_t>(model.size()));
      ManyRecord m = RandomRecord(n);
      m.deleted = model[r - 1].deleted;
      table.Go(r);
      Store(table, m);
      table.Post();
      model[r - 1] = m;
    }
    for (int i = 0; i < 100; ++i) {
      const uint32_t r = 1 + n.Next(static_cast<uint32_t>(model.size()));
      table.Go(r);
      table.Delete();
      model[r - 1].deleted = true;
    }
    ExpectTagsAsModel(table, model, true, "nach den Änderungen");
  }
  xbase::Table table(visible);
  OpenMany(table, dir.path(), false);
  ExpectTagsAsModel(table, model, false, "nach den Änderungen und dem Wiederöffnen");
  EXPECT_EQ(xbase::CheckTableIndex(table), std::vector<std::string>{});
}

// A walk in tag order that a change interrupts goes on from the changed record's new place.
TEST(TableIndexMaintenance, AWalkGoesOnFromTheNewPlaceOfAnEditedRecord) {
  testing_support::TempDir dir;
  testing_support::CopyFixture("many", dir.path());
  std::vector<ManyRecord> model = FixtureRecords();
  xbase::Environment env;
  xbase::Table table(env);
  OpenMany(table, dir.path(), true);
  table.SetIndexName("key");  // the fixture's own index, any letter case
  table.First();
  const std::vector<uint32_t> before = ModelOrder(model, "KEY", true);
  ASSERT_EQ(table.RecNo(), before[0]);
  table.Next();
  ASSERT_EQ(table.RecNo(), before[1]);
  // The second record moves near the end; the next record is the one after its new place.
  ManyRecord m = model[before[1] - 1];
  m.vnnr = 99000;
  Store(table, m);
  table.Post();
  model[before[1] - 1] = m;
  const std::vector<uint32_t> after = ModelOrder(model, "KEY", true);
  const size_t place = std::find(after.begin(), after.end(), before[1]) - after.begin();
  ASSERT_LT(place + 1, after.size());
  EXPECT_EQ(table.RecNo(), before[1]);
  table.Next();
  EXPECT_EQ(table.RecNo(), after[place + 1]);
  table.Skip(-2);
  EXPECT_EQ(table.RecNo(), after[place - 1]);
}

}  // namespace
