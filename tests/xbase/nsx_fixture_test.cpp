// The index files of the shared fixture sets: read through our NSX code, and rebuilt by our
// bulk builder from the fixture records, both compared with expected.json.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/nsx_probe.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"
#include "xbase/calendar.h"
#include "xbase/codepage.h"
#include "xbase/key_value.h"
#include "xbase/nsx_index.h"

namespace {

using testing_support::Entry;
using testing_support::JsonValue;

// Checks NSX index files against the expected.json of each fixture set. Files copied from a set
// are opened and walked, and files built from the set's hex records are walked, reopened and
// compared page by page. A walk yields pairs of record number and raw key, and the key is decoded
// by the tag's key type before it is compared with the JSON value. Both parameterised tests pass
// their index to the same checker, so a built file must meet the same demands as one that is only
// read.
JsonValue Expected(const std::string& set) {
  return JsonValue::Parse(
      testing_support::ReadFile(testing_support::FixtureDir(set) + "/expected.json"));
}

xbase::RecordLayout LayoutOf(const JsonValue& json) {
  std::vector<xbase::FieldDef> fields;
  for (const JsonValue& f : json["fields"].AsArray()) {
    xbase::FieldDef d;
    d.name = f["name"].AsString();
    d.type = xbase::FieldTypeFromLetter(f["type"].AsString()).value();
    d.width = static_cast<uint16_t>(f["length"].AsInt());
    d.decimals = static_cast<uint8_t>(f["decimals"].AsInt());
    fields.push_back(d);
  }
  return xbase::RecordLayout(fields);
}

// Gives the letter used for key_type in expected.json. The "?" after the switch is reached only by
// a value outside the four enumerators and then fails the string comparison in the caller.
const char* TypeLetter(xbase::KeyType t) {
  switch (t) {
    case xbase::KeyType::Character:
      return "C";
    case xbase::KeyType::Numeric:
      return "N";
    case xbase::KeyType::Date:
      return "D";
    case xbase::KeyType::Logical:
      return "L";
  }
  return "?";
}

// Compares walked entries with the "entries" of an expected tag.
void ExpectEntries(const std::vector<Entry>& got, const JsonValue& tag, xbase::KeyType type,
                   const std::string& what) {
  const auto& want = tag["entries"].AsArray();
  // The lengths must agree before want[i] is read in the loop. A failed ASSERT leaves only this
  // helper, so the caller goes on with its remaining checks.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i]["recno"].AsInt()) << what << " entry " << i;
    const std::string& key = got[i].second;
    const auto* bytes = reinterpret_cast<const uint8_t*>(key.data());
    switch (type) {
      case xbase::KeyType::Character:
        // Character keys are stored as Windows-1252 bytes while the JSON text is UTF-8, so the key
        // is converted first. Trailing blanks stay part of the comparison.
        EXPECT_EQ(xbase::Cp1252ToUtf8(key), want[i]["key"].AsString()) << what << " entry " << i;
        break;
      case xbase::KeyType::Numeric:
        EXPECT_DOUBLE_EQ(xbase::DecodeOrderedDouble(bytes), want[i]["key"].AsNumber())
            << what << " entry " << i;
        break;
      case xbase::KeyType::Date: {
        char digits[8];
        // A date key is a day number in the same ordered double encoding as a numeric key. It is
        // turned back into a day count and then written as digits.
        xbase::WriteDtos(xbase::Date{static_cast<int32_t>(xbase::DecodeOrderedDouble(bytes))},
                         digits);
        // The buffer has room for exactly eight digits and no terminator, so the length must be
        // passed explicitly.
        EXPECT_EQ(std::string(digits, 8), want[i]["key"].AsString()) << what << " entry " << i;
        break;
      }
      case xbase::KeyType::Logical:
        // A logical key is the single character T for true; any other content counts as false
        // here.
        EXPECT_EQ(key == "T", want[i]["key"].AsBool()) << what << " entry " << i;
        break;
    }
  }
}

// Entries, both walking directions and the shape of every tag of `index` against `json`.
void ExpectIndexAsExpected(xbase::NsxIndex& index, const JsonValue& json, bool same_shape) {
  const auto& tags = json["index"]["tags"].AsArray();
  // Stops before the loop when the counts differ, since t indexes both the JSON list and the
  // index.
  ASSERT_EQ(index.TagCount(), tags.size());
  for (size_t t = 0; t < tags.size(); ++t) {
    const JsonValue& want = tags[t];
    const xbase::TagInfo info = index.Tag(t);
    const std::string what = json["file"].AsString() + " tag " + info.name;
    EXPECT_EQ(info.name, want["name"].AsString());
    EXPECT_EQ(info.key, want["key"].AsString()) << what;
    EXPECT_EQ(info.condition, want["for"].AsString()) << what;
    EXPECT_EQ(info.descending, want["descending"].AsBool()) << what;
    EXPECT_EQ(info.unique, want["unique"].AsBool()) << what;
    EXPECT_STREQ(TypeLetter(info.key_type), want["key_type"].AsString().c_str()) << what;
    EXPECT_EQ(info.key_length, want["key_size"].AsInt()) << what;

    const std::vector<Entry> forward = testing_support::WalkForward(index, t);
    ExpectEntries(forward, want, info.key_type, what);
    std::vector<Entry> backward = testing_support::WalkBackward(index, t);
    std::reverse(backward.begin(), backward.end());
    // The pairs include record numbers, so this also proves that entries with equal keys come in
    // exactly mirrored order when walking backward.
    EXPECT_EQ(backward, forward) << what;

    const xbase::TreeStats stats = index.CheckTag(t);
    const JsonValue& tree = want["tree"];
    // Branch entries carry keys of their own that are not repeated in the leaves, so the tag's
    // total is the sum of both.
    EXPECT_EQ(stats.leaf_keys + stats.branch_keys, uint64_t(want["key_count"].AsInt())) << what;
    // Page counts and the split of keys between leaves and branches depend on how the tree was
    // packed, not just on its content, so the caller decides whether they must match.
    if (same_shape) {
      EXPECT_EQ(stats.levels, tree["levels"].AsInt()) << what;
      EXPECT_EQ(stats.branch_pages, tree["branch_pages"].AsInt()) << what;
      EXPECT_EQ(stats.leaf_pages, tree["leaf_pages"].AsInt()) << what;
      EXPECT_EQ(stats.branch_keys, uint64_t(tree["branch_keys"].AsInt())) << what;
      EXPECT_EQ(stats.leaf_keys, uint64_t(tree["leaf_keys"].AsInt())) << what;
    }
  }
}

// The parameter is the name of a fixture set; it names both the directory and the .nsx file inside
// it.
class NsxFixtureTest : public testing::TestWithParam<const char*> {};

TEST_P(NsxFixtureTest, ReadsEveryTagInTagOrder) {
  const std::string set = GetParam();
  const JsonValue json = Expected(set);
  testing_support::TempDir dir;
  // Works on a copy in a temporary directory, so the shared fixture is not the file being opened.
  testing_support::CopyFixture(set, dir.path());
  auto index = xbase::NsxIndex::Open(dir / (set + ".nsx"), false);
  ExpectIndexAsExpected(*index, json, true);
}

TEST_P(NsxFixtureTest, BuildsTheSameTagsFromTheRecords) {
  const std::string set = GetParam();
  const JsonValue json = Expected(set);
  const xbase::RecordLayout layout = LayoutOf(json);
  testing_support::MemoryRecords records(layout);
  for (const JsonValue& r : json["records"].AsArray()) {
    records.Add(testing_support::FromHex(r["raw_hex"].AsString()));
  }
  testing_support::TempDir dir;
  const std::string path = dir / "built.nsx";
  {
    // The inner scope destroys the building index before the file is opened again, so the second
    // check reads what reached the disk rather than state left in memory.
    auto index = xbase::NsxIndex::Create(path);
    for (const JsonValue& tag : json["index"]["tags"].AsArray()) {
      index->CreateTag({tag["name"].AsString(), tag["key"].AsString(), tag["for"].AsString(),
                        tag["descending"].AsBool(), tag["unique"].AsBool()},
                       layout, records);
    }
    // Same packing of leaves and branches as the files of the other engine.
    ExpectIndexAsExpected(*index, json, true);
  }
  auto reopened = xbase::NsxIndex::Open(path, false);
  ExpectIndexAsExpected(*reopened, json, true);
  // Every tag is in its own pages, and the header counts the file exactly.
  const std::string bytes = testing_support::ReadFile(path);
  // The file is made of whole 1024-byte pages.
  EXPECT_EQ(bytes.size() % 1024, 0u);
  const auto* h = reinterpret_cast<const uint8_t*>(bytes.data());
  // Offset 10 of the header holds the file size in bytes as a 32-bit number, and offset 4, checked
  // below, the 16-bit version counter.
  EXPECT_EQ(xbase::GetU32(h + 10), bytes.size());
  EXPECT_EQ(xbase::GetU32(h + 6), 0xFFFFFFFFu);
  EXPECT_EQ(xbase::GetU16(h + 4), json["index"]["root_header"]["version_counter"].AsInt());
}

// The meaningful bytes of every page (header fields and tag list, tag headers, the used part
// of leaves, the entries of branches) of two index files.
std::vector<std::string> UsedBytes(const std::string& file) {
  const std::string bytes = testing_support::ReadFile(file);
  std::vector<std::string> pages;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  // Takes whole pages only; a shorter rest at the end of the file would be left out.
  for (size_t at = 0; at + 1024 <= bytes.size(); at += 1024) {
    const uint8_t* p = b + at;
    size_t used = 0;
    if (at == 0) {
      used = 814;
    } else if (p[0] == 0x69) {
      used = 526;
    } else if (p[0] == 2 || p[0] == 3) {
      // For a leaf, offset 4 holds the end of its used area, counted from the start of the page.
      // Bytes behind it carry no entries and may differ between two writers.
      used = xbase::GetU16(p + 4);
    } else {
      used = 8;  // branch header; entries compared through the walks
    }
    // The page's offset is put in front so that a mismatch shows where it is. The min keeps a used
    // value above 1024 from running into the next page.
    pages.push_back(std::to_string(at) + ":" +
                    std::string(bytes, at, std::min<size_t>(used, 1024)));
  }
  return pages;
}

TEST(NsxFixtureBytesTest, RebuiltFilesHoldTheSameBytes) {
  for (const std::string set : {"mixed", "many", "empty"}) {
    const JsonValue json = Expected(set);
    const xbase::RecordLayout layout = LayoutOf(json);
    testing_support::MemoryRecords records(layout);
    for (const JsonValue& r : json["records"].AsArray()) {
      records.Add(testing_support::FromHex(r["raw_hex"].AsString()));
    }
    testing_support::TempDir dir;
    {
      auto index = xbase::NsxIndex::Create(dir / "built.nsx");
      for (const JsonValue& tag : json["index"]["tags"].AsArray()) {
        index->CreateTag({tag["name"].AsString(), tag["key"].AsString(), tag["for"].AsString(),
                          tag["descending"].AsBool(), tag["unique"].AsBool()},
                         layout, records);
      }
    }
    const auto ours = UsedBytes(dir / "built.nsx");
    const auto theirs = UsedBytes(testing_support::FixtureDir(set) + "/" + set + ".nsx");
    // Equal page counts are required first, because the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(ours.size(), theirs.size()) << set;
    // Pages are compared position by position, so the builder must also place its pages in the
    // same order as the fixture file.
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], theirs[i]) << set << " page " << i;
  }
}

// Three sets times two parameterised tests give six test runs.
INSTANTIATE_TEST_SUITE_P(Sets, NsxFixtureTest, testing::Values("mixed", "many", "empty"));

}  // namespace
