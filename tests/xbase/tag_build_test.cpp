// Building a tag in bulk within a memory budget: the tree written while sorted runs are merged
// is the tree the whole-memory builder (nsx_builder.h) writes, page for page; a build that
// spills runs to temporary files, or that takes its keys from the record bytes, writes the same
// index file as one that sorts everything in memory with the general evaluator; the run files
// exist while the build needs them and are gone afterwards, also when the build fails. Several
// tags built from one pass over the records write the file that building them one after another
// writes, and a list with a rejected tag leaves the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "support/nsx_probe.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"
#include "support/temporary_folder.h"
#include "xbase/error.h"
#include "xbase/nsx_builder.h"
#include "xbase/nsx_index.h"
#include "xbase/nsx_storage.h"
#include "xbase/nsx_tree_writer.h"
#include "xbase/sysprop.h"

namespace {

using testing_support::MakeRecord;
using testing_support::MemoryRecords;
using testing_support::RunFiles;
using testing_support::TemporaryFolder;
using xbase::FieldType;

// Keys of length k with many equal leading bytes and equal keys (so that leaves compress
// differently), from a fixed sequence.
std::vector<uint8_t> SortedKeys(size_t count, uint16_t k, std::vector<uint32_t>& recnos) {
  std::vector<std::pair<std::string, uint32_t>> entries;
  uint32_t x = 12345;
  for (size_t i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    std::string key(k, ' ');
    const std::string digits = std::to_string((x >> 8) % (count / 3 + 2));
    for (size_t j = 0; j < digits.size() && j < k; ++j) key[j] = digits[j];
    if (k > 12 && (x & 1)) key[k - 1] = 'z';
    entries.emplace_back(key, static_cast<uint32_t>(i + 1));
  }
  std::sort(entries.begin(), entries.end());
  std::vector<uint8_t> keys;
  recnos.clear();
  for (const auto& [key, recno] : entries) {
    keys.insert(keys.end(), key.begin(), key.end());
    recnos.push_back(recno);
  }
  return keys;
}

std::vector<uint8_t> Image(xbase::NsxFile& file, const std::string& path) {
  file.Flush();
  const std::string bytes = testing_support::ReadFile(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Every count up to a few levels of branches, with short keys (many entries per leaf, wide
// branches) and the longest keys (three separators per branch, so that every count near a
// leaf or branch boundary, and the case where the last leaf would stay empty, comes by).
TEST(TagBuildTest, TheStreamedTreeIsTheWholeMemoryTreePageForPage) {
  testing_support::TempDir dir;
  struct Shape {
    uint16_t k;
    size_t largest;
    size_t step;
  };
  const Shape shapes[] = {{250, 700, 1}, {8, 3000, 7}, {1, 600, 1}, {20, 40000, 9973}};
  for (const Shape& shape : shapes) {
    for (size_t count = 0; count <= shape.largest; count += shape.step) {
      SCOPED_TRACE("key length " + std::to_string(shape.k) + ", " + std::to_string(count) +
                   " entries");
      std::vector<uint32_t> recnos;
      const std::vector<uint8_t> keys = SortedKeys(count, shape.k, recnos);
      const xbase::KeyFormat format{shape.k, ' '};
      const uint32_t records = static_cast<uint32_t>(count + 70000 * (count % 2));

      auto whole = xbase::NsxFile::Create(xbase::CreateIndexFile(dir / "whole.nsx"));
      whole->AllocatePage();  // as a tag header page comes first
      const xbase::SortedEntries entries{keys.data(), recnos.data(), nullptr, count, shape.k};
      const uint32_t whole_root = xbase::BuildTree(*whole, format, entries, records);

      auto streamed = xbase::NsxFile::Create(xbase::CreateIndexFile(dir / "streamed.nsx"));
      streamed->AllocatePage();
      xbase::TreeWriter writer(*streamed, format, records);
      for (size_t i = 0; i < count; ++i) writer.Add(keys.data() + i * shape.k, recnos[i]);
      const uint32_t streamed_root = writer.Finish();

      ASSERT_EQ(streamed_root, whole_root);
      ASSERT_EQ(Image(*streamed, dir / "streamed.nsx"), Image(*whole, dir / "whole.nsx"));
      streamed.reset();
      whole.reset();
      std::filesystem::remove(dir / "whole.nsx");
      std::filesystem::remove(dir / "streamed.nsx");
    }
  }
}

struct Table {
  Table()
      : layout({{"NAME", FieldType::Character, 14, 0},
                {"NUM", FieldType::Numeric, 7, 0},
                {"PRICE", FieldType::Numeric, 8, 2},
                {"DAT", FieldType::Date, 8, 0}}),
        records(layout) {
    const char* names[] = {"M\xFCller", "meier", "\xC4rzte", "abel", "Azur", "", "Otto", "\xD6l"};
    for (uint32_t i = 0; i < kCount; ++i) {
      const uint32_t x = i * 7919u % kCount;
      records.Add(
          MakeRecord(layout,
                     {std::string(names[x % 8]) + std::to_string(x % 1000),
                      std::to_string(static_cast<int>(x % 5000) - 400),
                      std::to_string(x % 300) + "." + std::to_string(10 + x % 90),
                      x % 11 == 0 ? ""
                                  : "20" + std::to_string(10 + x % 15) + "0" +
                                        std::to_string(1 + x % 9) + "1" + std::to_string(x % 10)},
                     /*deleted=*/x % 13 == 0));
    }
  }
  static constexpr uint32_t kCount = 20000;
  xbase::RecordLayout layout;
  MemoryRecords records;
};

// Every entry held in memory and every key by the general evaluator: what the other builds
// must write.
xbase::TagBuildOptions WholeMemory() {
  xbase::TagBuildOptions options;
  options.sort_budget = size_t{1} << 30;
  options.compiled_keys = false;
  return options;
}

// The smallest run the sorter takes (4,096 entries): every sort spills to many run files.
xbase::TagBuildOptions Spilled() {
  xbase::TagBuildOptions options;
  options.sort_budget = 1;
  return options;
}

// Builds `specs` one tag after another into a new index file at `path` with `options`, then
// whatever `after` adds on the open index; answers the file. `most_runs` is the most run files
// in `run_folder` seen at once while the tags of `specs` were built.
std::string BuildTagByTag(const std::string& path, const xbase::TagBuildOptions& options,
                          std::span<const xbase::TagSpec> specs, const xbase::RecordLayout& layout,
                          xbase::RecordSource& records, const std::string& run_folder,
                          size_t* most_runs,
                          const std::function<void(xbase::NsxIndex&)>& after = {}) {
  auto index = xbase::NsxIndex::Create(path);
  index->SetBuildOptions(options);
  *most_runs = 0;
  for (const xbase::TagSpec& spec : specs) {
    index->CreateTag(spec, layout, records, [&](xbase::BuildPhase, uint64_t, uint64_t) {
      *most_runs = std::max(*most_runs, RunFiles(run_folder));
    });
  }
  if (after) after(*index);
  index.reset();
  return testing_support::ReadFile(path);
}

// Tiny budget (many runs in files) and keys from the record bytes against everything in memory
// with the general evaluator: the same file, byte for byte, tag after tag.
TEST(TagBuildTest, SpilledRunsAndCompiledKeysWriteTheSameFileAsTheWholeMemoryBuild) {
  Table t;
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "tmp");
  const TemporaryFolder temporary(dir / "tmp");
  const xbase::TagSpec specs[] = {
      {"NAME", "upper(NAME)", ".not. DELETED()", false, false},
      {"NUMNAME", "str(NUM,7)+upper(NAME)", "", false, false},
      {"UNIQ", "upper(NAME)", "", false, true},
      {"PRICE", "PRICE", "deleted()", true, false},
      {"DAT", "dtos(DAT)+str(PRICE,8,2)", ".not. deleted()", false, false},
      {"DAY", "DAT", "", false, false},
      // Left to the general evaluator in every build.
      {"EVAL", "upper(upper(str(NUM)))", ".not. .not. deleted()", false, false},
  };
  const xbase::TagBuildOptions as_shipped;

  std::vector<std::vector<uint8_t>> images;
  for (const xbase::TagBuildOptions& options : {WholeMemory(), Spilled(), as_shipped}) {
    size_t most_runs = 0;
    const std::string bytes = BuildTagByTag(
        dir / ("t" + std::to_string(images.size()) + ".nsx"), options, specs, t.layout, t.records,
        dir / "tmp", &most_runs, [&](xbase::NsxIndex& index) {
          // Re-created in its slot over the old tree: the freed pages are reused the same way.
          index.CreateTag({"NAME", "upper(NAME)+dtos(DAT)", "", false, false}, t.layout, t.records);
        });
    EXPECT_EQ(RunFiles(dir / "tmp"), 0u);
    EXPECT_EQ(most_runs > 0, options.sort_budget == 1) << most_runs << " run files seen";
    images.emplace_back(bytes.begin(), bytes.end());
  }
  EXPECT_EQ(images[1], images[0]);
  EXPECT_EQ(images[2], images[0]);

  auto index = xbase::NsxIndex::Open(dir / "t1.nsx", true);
  index->Bind(t.layout);
  for (size_t tag = 0; tag < index->TagCount(); ++tag) EXPECT_NO_THROW(index->CheckTag(tag));
}

// Under a character order with weights (umlauts with their vowels, case folded, the blank
// heaviest), with names that share long beginnings: the build spilled to many runs sorted on
// the second thread writes the file of the whole-memory build, byte for byte.
TEST(TagBuildTest, UnderAWeightedOrderTheSpilledBuildWritesTheSameFile) {
  struct RestoreByteOrder {
    ~RestoreByteOrder() {
      std::array<uint16_t, 256> w{};
      for (int i = 0; i < 256; ++i) w[i] = static_cast<uint16_t>(i);
      xbase::sx_SysProp(xbase::kSysPropCollation, w.data());
    }
  } restore;
  std::array<uint16_t, 256> w{};
  for (int i = 0; i < 256; ++i) w[i] = static_cast<uint16_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) w[c] = static_cast<uint16_t>(c - 'a' + 'A');
  w[0xE4] = w[0xC4] = 'A';  // ä Ä
  w[0xF6] = w[0xD6] = 'O';  // ö Ö
  w[0xFC] = w[0xDC] = 'U';  // ü Ü
  w[' '] = 600;
  ASSERT_EQ(xbase::sx_SysProp(xbase::kSysPropCollation, w.data()), 0);

  const xbase::RecordLayout layout(
      {{"NAME", FieldType::Character, 24, 0}, {"NUM", FieldType::Numeric, 9, 0}});
  MemoryRecords records(layout);
  const char* suppliers[] = {"Gl\xE4serwerk M\xFCller ", "GL\xC4SERWERK MUELLER ",
                             "glaserwerk m\xFCller "};
  for (uint32_t i = 0; i < 30000; ++i) {
    const uint32_t x = i * 7919u % 30011u;
    records.Add(MakeRecord(layout, {std::string(suppliers[x % 3]) + std::to_string(x % 700),
                                    std::to_string(x % 2000)}));
  }
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "tmp");
  const TemporaryFolder temporary(dir / "tmp");
  const xbase::TagSpec specs[] = {
      {"NAME", "NAME", "", false, false},
      {"UNAME", "upper(NAME)", "", false, true},
      {"DNAME", "NAME+str(NUM,9)", "", true, false},
      {"NUMNAME", "str(NUM,9)+NAME", "", false, false},
  };
  std::vector<std::string> images;
  for (const xbase::TagBuildOptions& options : {WholeMemory(), Spilled()}) {
    size_t most_runs = 0;
    images.push_back(BuildTagByTag(dir / ("w" + std::to_string(images.size()) + ".nsx"), options,
                                   specs, layout, records, dir / "tmp", &most_runs));
    EXPECT_EQ(most_runs >= 5, options.sort_budget == 1) << most_runs << " run files seen";
    EXPECT_EQ(RunFiles(dir / "tmp"), 0u);
  }
  EXPECT_TRUE(images[1] == images[0]);
  // The order itself, checked entry after entry by the tree's own comparison.
  auto index = xbase::NsxIndex::Open(dir / "w1.nsx", true);
  index->Bind(layout);
  for (size_t tag = 0; tag < index->TagCount(); ++tag) {
    EXPECT_NO_THROW(index->CheckTag(tag)) << tag;
    EXPECT_EQ(testing_support::WalkForward(*index, tag).size(), tag == 1 ? 2100u : 30000u);
  }
}

// Records that fail half-way through the key pass, after runs were written: the error comes
// through as it was, and no run file stays behind.
class FailingRecords : public xbase::RecordSource {
 public:
  explicit FailingRecords(MemoryRecords& records) : records_(records) {}
  uint32_t RecordCount() override { return records_.RecordCount(); }
  void ForEach(const std::function<void(uint32_t, const xbase::RecordView&)>& visit) override {
    records_.ForEach([&](uint32_t recno, const xbase::RecordView& record) {
      if (recno == 15000) {
        throw xbase::Error(xbase::ErrorKind::Io, "Satz 15000 kann nicht gelesen werden.");
      }
      visit(recno, record);
    });
  }

 private:
  MemoryRecords& records_;
};

TEST(TagBuildTest, RunFilesAreRemovedWhenTheBuildFails) {
  Table t;
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "tmp");
  const TemporaryFolder temporary(dir / "tmp");
  auto index = xbase::NsxIndex::Create(dir / "t.nsx");
  xbase::TagBuildOptions options;
  options.sort_budget = 1;
  index->SetBuildOptions(options);
  index->CreateTag({"FIRST", "upper(NAME)", "", false, false}, t.layout, t.records);
  FailingRecords failing(t.records);
  size_t most_runs = 0;
  try {
    index->CreateTag({"SECOND", "upper(NAME)", "", false, false}, t.layout, failing,
                     [&](xbase::BuildPhase, uint64_t, uint64_t) {
                       most_runs = std::max(most_runs, RunFiles(dir / "tmp"));
                     });
    ADD_FAILURE() << "the failing records were taken";
  } catch (const xbase::Error& e) {
    EXPECT_STREQ(e.what(), "Satz 15000 kann nicht gelesen werden.");
  }
  EXPECT_GE(most_runs, 2u);
  EXPECT_EQ(RunFiles(dir / "tmp"), 0u);
  // The index keeps the tag it had.
  ASSERT_EQ(index->TagCount(), 1u);
  EXPECT_EQ(testing_support::WalkForward(*index, 0).size(), Table::kCount);
}

// No temporary folder to write runs to: an error that names the file, before the index is
// touched.
TEST(TagBuildTest, ARunThatCannotBeWrittenIsAnError) {
  Table t;
  testing_support::TempDir dir;
  const TemporaryFolder temporary(dir / "missing");
  auto index = xbase::NsxIndex::Create(dir / "t.nsx");
  xbase::TagBuildOptions options;
  options.sort_budget = 1;
  index->SetBuildOptions(options);
  try {
    index->CreateTag({"NAME", "upper(NAME)", "", false, false}, t.layout, t.records);
    ADD_FAILURE() << "built without a place for its runs";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Io);
    EXPECT_NE(std::string(e.what()).find("Hilfsdatei"), std::string::npos) << e.what();
  }
  EXPECT_EQ(index->TagCount(), 0u);
  // With room in memory the same tag builds.
  index->SetBuildOptions({});
  index->CreateTag({"NAME", "upper(NAME)", "", false, false}, t.layout, t.records);
  EXPECT_EQ(testing_support::WalkForward(*index, 0).size(), Table::kCount);
}

// The tags every build below takes: each key kind the extractor covers, one left to the
// general evaluator, FOR conditions, a unique and a descending tag.
const std::vector<xbase::TagSpec> kSeveralKinds = {
    {"NAME", "upper(NAME)", ".not. DELETED()", false, false},
    {"NUMNAME", "str(NUM,7)+upper(NAME)", "", false, false},
    {"UNIQ", "upper(NAME)", "", false, true},
    {"PRICE", "PRICE", "deleted()", true, false},
    {"DAT", "dtos(DAT)+str(PRICE,8,2)", ".not. deleted()", false, false},
    {"DAY", "DAT", "", false, false},
    {"EVAL", "upper(upper(str(NUM)))", ".not. .not. deleted()", false, false},
};

// Records that count the passes over them.
class CountedRecords : public xbase::RecordSource {
 public:
  explicit CountedRecords(MemoryRecords& records) : records_(records) {}
  uint32_t RecordCount() override { return records_.RecordCount(); }
  void ForEach(const std::function<void(uint32_t, const xbase::RecordView&)>& visit) override {
    ++passes;
    records_.ForEach(visit);
  }
  size_t passes = 0;

 private:
  MemoryRecords& records_;
};

// What one build saw: the places the tags were started with, how many passes read the
// records, and the most run files at once.
struct Seen {
  std::vector<size_t> started;
  size_t passes = 0;
  size_t most_runs = 0;
};

struct OnePassCase {
  const char* what;
  bool with_records;                   // the 20,000 records, or none
  std::vector<xbase::TagSpec> before;  // tags in the file before the list is built
  std::vector<xbase::TagSpec> list;
  size_t sort_budget;
  size_t runs_per_tag;
  size_t passes;  // over the records, for the whole list
  bool spills;    // every sort of the list writes runs
};

// Builds `c.before` one by one and then `c.list` as one list or one tag after another; answers
// the file.
std::vector<uint8_t> Build(const OnePassCase& c, MemoryRecords& records,
                           const xbase::RecordLayout& layout, const std::string& path,
                           const std::string& run_folder, bool one_pass, Seen* seen) {
  auto index = xbase::NsxIndex::Create(path);
  xbase::TagBuildOptions options;
  options.sort_budget = c.sort_budget;
  options.runs_per_tag = c.runs_per_tag;
  index->SetBuildOptions(options);
  for (const xbase::TagSpec& spec : c.before) index->CreateTag(spec, layout, records);
  const auto progress = [&](xbase::BuildPhase, uint64_t, uint64_t) {
    seen->most_runs = std::max(seen->most_runs, RunFiles(run_folder));
  };
  CountedRecords counted(records);
  if (one_pass) {
    index->CreateTags(c.list, layout, counted, progress,
                      [&](size_t tag) { seen->started.push_back(tag); });
  } else {
    for (const xbase::TagSpec& spec : c.list) index->CreateTag(spec, layout, counted, progress);
  }
  seen->passes = counted.passes;
  index.reset();
  const std::string bytes = testing_support::ReadFile(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// One pass for the whole list (or a few passes for a few tags each) against one CreateTag after
// another: the same file, byte for byte, also over tags already in the file and re-created in
// their slots, when every sort spills, and over a table without records.
TEST(TagBuildTest, OnePassWritesTheFileThatOneTagAfterAnotherWrites) {
  Table t;
  MemoryRecords no_records(t.layout);
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "tmp");
  const TemporaryFolder temporary(dir / "tmp");
  const xbase::TagBuildOptions shipped;
  const size_t many = size_t{1} << 30;
  const std::vector<xbase::TagSpec> old_tags = {
      {"DAY", "dtos(DAT)", "", false, false},
      {"OLD", "NUM", "", false, false},
      {"NAME", "NAME", "deleted()", true, true},
  };
  const OnePassCase cases[] = {
      {"as shipped", true, {}, kSeveralKinds, shipped.sort_budget, shipped.runs_per_tag, 1, false},
      {"every sort spills", true, {}, kSeveralKinds, 1, many, 1, true},
      // 2 MiB shared by 5 tags keeps each within 1 estimated run, by 6 or 7 not: two passes.
      {"runs bounded", true, {}, kSeveralKinds, size_t{2} << 20, 1, 2, true},
      {"one tag a pass", true, {}, kSeveralKinds, 1, 0, kSeveralKinds.size(), true},
      {"re-created tags", true, old_tags, kSeveralKinds, 1, many, 1, true},
      {"no records", false, old_tags, kSeveralKinds, shipped.sort_budget, shipped.runs_per_tag, 1,
       false},
      {"one tag", true, {}, {kSeveralKinds[1]}, 1, many, 1, true},
  };
  for (const OnePassCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRecords& records = c.with_records ? t.records : no_records;
    Seen one_by_one, one_pass;
    const std::vector<uint8_t> expected =
        Build(c, records, t.layout, dir / "single.nsx", dir / "tmp", false, &one_by_one);
    const std::vector<uint8_t> image =
        Build(c, records, t.layout, dir / "list.nsx", dir / "tmp", true, &one_pass);
    EXPECT_EQ(image, expected);
    EXPECT_EQ(one_pass.passes, c.passes);
    std::vector<size_t> in_order(c.list.size());
    for (size_t i = 0; i < in_order.size(); ++i) in_order[i] = i;
    EXPECT_EQ(one_pass.started, in_order);
    EXPECT_EQ(RunFiles(dir / "tmp"), 0u);
    if (c.spills && c.passes == 1) {
      // Every sort of the pass holds its runs until its tag is written.
      EXPECT_GE(one_pass.most_runs, 2 * c.list.size()) << one_pass.most_runs;
    } else if (!c.spills) {
      EXPECT_EQ(one_pass.most_runs, 0u);
    }

    auto index = xbase::NsxIndex::Open(dir / "list.nsx", true);
    index->Bind(t.layout);
    ASSERT_EQ(index->TagCount(), c.list.size() + (c.before.empty() ? 0 : 1));
    for (size_t tag = 0; tag < index->TagCount(); ++tag) EXPECT_NO_THROW(index->CheckTag(tag));
    // The records not deleted, in the tag that takes those.
    if (const std::optional<size_t> name = index->FindTag("NAME")) {
      EXPECT_EQ(index->Tag(*name).key, "upper(NAME)");
      EXPECT_EQ(testing_support::WalkForward(*index, *name).size(),
                c.with_records ? Table::kCount - Table::kCount / 13 - 1 : 0u);
    }
    index.reset();
    std::filesystem::remove(dir / "single.nsx");
    std::filesystem::remove(dir / "list.nsx");
  }
}

// A list with a tag that CreateTag would reject before touching the file is rejected as a
// whole, before anything is written or a record is read: the file stays as it was, with the
// message CreateTag gives for that tag.
TEST(TagBuildTest, ARejectedTagRejectsTheWholeListBeforeTheFileIsTouched) {
  Table t;
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "tmp");
  const TemporaryFolder temporary(dir / "tmp");
  // 48 tags in the file, so that the third new tag of a list would be the 51st.
  const std::string path = dir / "t.nsx";
  MemoryRecords few(t.layout);
  t.records.ForEach([&](uint32_t recno, const xbase::RecordView& record) {
    if (recno <= 50)
      few.Add(std::vector<uint8_t>(record.data, record.data + t.layout.record_length()));
  });
  {
    auto index = xbase::NsxIndex::Create(path);
    for (int i = 0; i < 48; ++i) {
      index->CreateTag({"T" + std::to_string(i), "NUM", "", false, false}, t.layout, few);
    }
  }
  const std::string before = testing_support::ReadFile(path);
  const xbase::TagSpec good = {"GOOD", "upper(NAME)", "", false, false};
  const xbase::TagSpec again = {"T7", "PRICE", "", false, false};  // re-created in its slot
  const xbase::TagSpec more = {"MORE", "NUM", "", false, false};
  struct Case {
    const char* what;
    std::vector<xbase::TagSpec> list;
    std::string message;  // empty: the message CreateTag gives for the last tag of the list
  };
  const Case cases[] = {
      {"no name", {good, {"", "NUM", "", false, false}}, ""},
      {"name too long", {good, again, {"ZWOELFZEICHEN", "NUM", "", false, false}}, ""},
      {"unknown field", {good, {"BAD", "upper(NAMEN)", "", false, false}}, ""},
      {"bad FOR condition", {good, {"BAD", "NUM", "NAME", false, false}}, ""},
      {"key too long", {good, {"BAD", std::string(257, 'N'), "", false, false}}, ""},
      {"51st tag", {good, again, more, {"LAST", "NUM", "", false, false}}, ""},
      {"a name twice",
       {good, again, {"good", "NUM", "", false, false}},
       "Der Tag GOOD steht zweimal in der Liste der Tags, die für die Indexdatei " + path +
           " erstellt werden sollen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string expected = c.message;
    if (expected.empty()) {
      // What CreateTag says to the last tag on a copy of the file with the ones before it.
      // Removed first: MinGW's copy_file refuses to overwrite even when told to.
      std::filesystem::remove(dir / "copy.nsx");
      std::filesystem::copy_file(path, dir / "copy.nsx");
      auto copy = xbase::NsxIndex::Open(dir / "copy.nsx", true);
      for (size_t i = 0; i + 1 < c.list.size(); ++i) copy->CreateTag(c.list[i], t.layout, few);
      try {
        copy->CreateTag(c.list.back(), t.layout, few);
        ADD_FAILURE() << "CreateTag took the tag";
      } catch (const xbase::Error& e) {
        expected = e.what();
        // Written for the same file as the list below.
        const std::string copy_path = dir / "copy.nsx";
        for (size_t at; (at = expected.find(copy_path)) != std::string::npos;) {
          expected.replace(at, copy_path.size(), path);
        }
      }
    }
    auto index = xbase::NsxIndex::Open(path, true);
    bool started = false;
    CountedRecords counted(t.records);
    try {
      index->CreateTags(c.list, t.layout, counted, {}, [&](size_t) { started = true; });
      ADD_FAILURE() << "the list was taken";
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Definition);
      EXPECT_EQ(e.what(), expected);
    }
    EXPECT_EQ(counted.passes, 0u);
    EXPECT_FALSE(started);
    EXPECT_EQ(index->TagCount(), 48u);
    index.reset();
    EXPECT_EQ(testing_support::ReadFile(path), before);
    EXPECT_EQ(RunFiles(dir / "tmp"), 0u);
  }
}

// Records that fail half-way through the one pass, after every sort wrote runs: the error comes
// through, no run file stays, the file keeps the tags it had and none of the list.
TEST(TagBuildTest, AFailedPassLeavesTheFileUntouched) {
  Table t;
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "tmp");
  const TemporaryFolder temporary(dir / "tmp");
  const std::string path = dir / "t.nsx";
  {
    auto index = xbase::NsxIndex::Create(path);
    index->CreateTag({"FIRST", "upper(NAME)", "", false, false}, t.layout, t.records);
  }
  const std::string before = testing_support::ReadFile(path);
  auto index = xbase::NsxIndex::Open(path, true);
  xbase::TagBuildOptions options;
  options.sort_budget = 1;
  options.runs_per_tag = size_t{1} << 30;  // every tag in the one pass
  index->SetBuildOptions(options);
  FailingRecords failing(t.records);
  size_t most_runs = 0;
  bool started = false;
  try {
    index->CreateTags(
        kSeveralKinds, t.layout, failing,
        [&](xbase::BuildPhase, uint64_t, uint64_t) {
          most_runs = std::max(most_runs, RunFiles(dir / "tmp"));
        },
        [&](size_t) { started = true; });
    ADD_FAILURE() << "the failing records were taken";
  } catch (const xbase::Error& e) {
    EXPECT_STREQ(e.what(), "Satz 15000 kann nicht gelesen werden.");
  }
  EXPECT_FALSE(started);
  EXPECT_GE(most_runs, 2 * kSeveralKinds.size());
  EXPECT_EQ(RunFiles(dir / "tmp"), 0u);
  EXPECT_EQ(index->TagCount(), 1u);
  index.reset();
  EXPECT_EQ(testing_support::ReadFile(path), before);
}

}  // namespace
