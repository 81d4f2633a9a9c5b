// The tag sort on its own: entries spilled to many runs written on a second thread, the last
// part sorted by two threads, keys sharing long beginnings, keys ordered by weights; every
// entry comes back once, in the order of the tag (key, then record number). An error of the
// second thread reaches the caller as it was, and a sorter that goes away at any point leaves
// no run file.
#include "xbase/tag_sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/scattered_keys.h"
#include "support/temp_dir.h"
#include "support/temporary_folder.h"
#include "xbase/error.h"
#include "xbase/key_value.h"
#include "xbase/nsx_tree.h"

namespace {

using testing_support::RunFiles;
using testing_support::TemporaryFolder;

using Entry = std::pair<std::string, uint32_t>;

// Upper and lower case of a letter weigh the same (lower case after upper by its bytes), and
// the blank weighs more than every letter: an order unlike the bytes'.
std::shared_ptr<const xbase::Collation> FoldingCollation() {
  std::array<uint16_t, 256> w{};
  for (int i = 0; i < 256; ++i) w[i] = static_cast<uint16_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) w[c] = static_cast<uint16_t>(c - 'a' + 'A');
  w[' '] = 500;
  return std::make_shared<const xbase::Collation>(w);
}

enum class Shape {
  RightAligned,    // numbers behind leading blanks, many equal
  SharedPrefix,    // a long beginning common to all, then mixed-case letters
  LateDifference,  // every key alike except one near the end of the input
  AllEqual,        // one key value: the record numbers alone decide
  Blocks,          // keys falling in blocks of two runs: each run shares a longer beginning
                   // than all do
};

std::string MakeKey(Shape shape, uint16_t k, size_t i, size_t count, uint32_t x) {
  std::string key(k, ' ');
  switch (shape) {
    case Shape::RightAligned: {
      const std::string digits = std::to_string(x % (count / 4 + 1));
      const size_t at = digits.size() < k ? k - digits.size() : 0;
      key.replace(at, std::min<size_t>(digits.size(), k), digits.substr(0, k));
      break;
    }
    case Shape::SharedPrefix: {
      const std::string common = "LIEFERANT 4711 ";
      for (size_t j = 0; j < k; ++j) {
        if (j < common.size()) {
          key[j] = common[j];
        } else {
          const uint32_t bits = x >> (j % 24);
          key[j] = static_cast<char>(((bits & 1) ? 'a' : 'A') + (bits >> 1) % 3);
        }
      }
      break;
    }
    case Shape::LateDifference:
      key.assign(k, 'Q');
      if (i == count - 7) key[k / 2] = 'P';
      if (i == count - 3) key[k - 1] = 'R';
      break;
    case Shape::AllEqual:
      key.assign(k, 'z');
      break;
    case Shape::Blocks: {
      const std::string block = "BLOCK-" + std::string(1, static_cast<char>('Z' - i / 8192)) + "-" +
                                std::to_string(x % 1000);
      key.replace(0, std::min<size_t>(block.size(), k), block.substr(0, k));
      break;
    }
  }
  return key;
}

struct SortCase {
  const char* name;
  Shape shape;
  uint16_t k;
  bool weighted;
  size_t count;
  size_t budget;
  uint64_t expected;  // entries the sorter is told may come (0: as many as come)
  bool backwards;     // record numbers handed in from the largest down
  size_t min_runs;    // run files at least written
  size_t max_runs;
};

TEST(TagSorterTest, EveryEntryComesBackOnceInTheTagsOrder) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "tmp");
  const TemporaryFolder temporary(dir / "tmp");
  const size_t kBig = size_t{64} << 20;
  const SortCase cases[] = {
      // Budget 1: runs of the smallest size, written while the other half fills.
      {"numbers, many runs", Shape::RightAligned, 10, false, 50000, 1, 0, false, 10, 20},
      {"shared prefix, many runs", Shape::SharedPrefix, 40, false, 30000, 1, 0, false, 5, 10},
      {"shared prefix, weighted", Shape::SharedPrefix, 40, true, 30000, 1, 0, false, 5, 10},
      {"late difference, many runs", Shape::LateDifference, 30, false, 20000, 1, 0, false, 3, 6},
      {"late difference, weighted", Shape::LateDifference, 30, true, 20000, 1, 0, false, 3, 6},
      {"blocks, many runs", Shape::Blocks, 16, false, 40000, 1, 0, false, 8, 12},
      {"blocks, weighted", Shape::Blocks, 16, true, 40000, 1, 0, false, 8, 12},
      {"all equal, backwards", Shape::AllEqual, 12, false, 20000, 1, 0, true, 3, 6},
      {"one-byte keys", Shape::RightAligned, 1, false, 20000, 1, 0, false, 3, 6},
      {"numbers, weighted", Shape::RightAligned, 10, true, 30000, 1, 0, true, 5, 10},
      {"the last half exactly full", Shape::RightAligned, 9, false, 4096 * 6, 1, 0, false, 5, 5},
      // Fewer entries expected than come: one part, written while the caller waits.
      {"fewer expected than come", Shape::RightAligned, 10, false, 20000, 1, 3000, false, 6, 6},
      {"fewer expected, weighted", Shape::SharedPrefix, 40, true, 10000, 1, 2500, true, 3, 3},
      // All in memory: several chunks sorted by two threads, merged.
      {"in memory, numbers", Shape::RightAligned, 10, false, 300000, kBig, 0, false, 0, 0},
      {"in memory, weighted", Shape::SharedPrefix, 24, true, 200000, kBig, 0, false, 0, 0},
      {"in memory, one chunk", Shape::SharedPrefix, 24, false, 1000, kBig, 0, true, 0, 0},
      {"nothing", Shape::RightAligned, 8, false, 0, 1, 0, false, 0, 0},
  };
  const auto folding = FoldingCollation();
  const auto bytes = std::make_shared<const xbase::Collation>();
  xbase::SortMemory memory;
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& collation = c.weighted ? folding : bytes;
    std::vector<Entry> entries;
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < c.count; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      const auto recno = static_cast<uint32_t>(c.backwards ? c.count - i : i + 1);
      entries.emplace_back(MakeKey(c.shape, c.k, i, c.count, x), recno);
    }

    const std::thread::id caller = std::this_thread::get_id();
    size_t alive_elsewhere = 0;
    std::vector<uint64_t> reported;
    std::vector<Entry> got;
    size_t runs = 0;
    {
      const uint64_t expected = c.expected != 0 ? c.expected : c.count;
      xbase::TagSorter sorter(c.k, c.weighted, *collation, c.budget, expected, memory, [&] {
        alive_elsewhere += std::this_thread::get_id() == caller ? 0 : 1;
      });
      for (const Entry& e : entries) {
        sorter.Add(reinterpret_cast<const uint8_t*>(e.first.data()), e.second);
      }
      sorter.Sort([&](uint64_t done) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        reported.push_back(done);
      });
      runs = sorter.runs_written();
      EXPECT_EQ(sorter.count(), c.count);
      const uint8_t* key = nullptr;
      uint32_t recno = 0;
      while (sorter.Next(&key, &recno)) {
        got.emplace_back(std::string(reinterpret_cast<const char*>(key), c.k), recno);
      }
      EXPECT_FALSE(sorter.Next(&key, &recno));
    }
    EXPECT_EQ(alive_elsewhere, 0u);
    EXPECT_GE(runs, c.min_runs);
    EXPECT_LE(runs, c.max_runs);
    EXPECT_EQ(RunFiles(dir / "tmp"), 0u);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), c.count);

    const xbase::KeyOrder order(c.k, xbase::KeyType::Character, collation);
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
      return order.Entries(reinterpret_cast<const uint8_t*>(a.first.data()), a.second,
                           reinterpret_cast<const uint8_t*>(b.first.data()), b.second) < 0;
    });
    ASSERT_EQ(got.size(), entries.size());
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i], entries[i]) << "entry " << i;
    }
  }
}

// No temporary folder: the first run fails on the second thread; the error comes out of
// Add() or Sort() with its text, whether the budget is split in halves or not. (A run that
// fails half-way: tag_sorter_failure_test.cpp.)
TEST(TagSorterTest, AnErrorOfTheSecondThreadReachesTheCaller) {
  testing_support::TempDir dir;
  const std::string missing = dir / "fehlt";
  const TemporaryFolder temporary(missing);
  const auto bytes = std::make_shared<const xbase::Collation>();
  xbase::SortMemory memory;
  struct Case {
    const char* name;
    uint64_t expected;  // fewer than come: one part, written while the caller waits
  };
  for (const Case c : {Case{"two halves", 30000}, Case{"one part", 3000}}) {
    SCOPED_TRACE(c.name);
    std::string message;
    try {
      xbase::TagSorter sorter(8, false, *bytes, 1, c.expected, memory, nullptr);
      for (uint32_t i = 1; i <= 30000; ++i) {
        const std::string key = std::to_string(100000000u - i * 7u).substr(0, 8);
        sorter.Add(reinterpret_cast<const uint8_t*>(key.data()), i);
      }
      sorter.Sort(nullptr);
      ADD_FAILURE() << "sorted without a place for its runs";
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Io);
      message = e.what();
    }
    EXPECT_EQ(message,
              "Für die Hilfsdateien zum Sortieren ist kein Ordner für temporäre Dateien da.");
    EXPECT_FALSE(std::filesystem::exists(missing));
  }
}

// A sorter that goes away while its second thread writes a run, after runs were written,
// after Sort() or half-way through the merge: no run file stays.
TEST(TagSorterTest, ASorterThatGoesAwayAtAnyPointLeavesNoRunFile) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "tmp");
  const TemporaryFolder temporary(dir / "tmp");
  const auto bytes = std::make_shared<const xbase::Collation>();
  xbase::SortMemory memory;
  struct Stop {
    size_t added;  // entries added before it goes
    bool sorted;
    size_t taken;  // entries taken by Next()
  };
  // Runs hold 4,096 entries: the entry after each full half hands it to the second thread.
  const Stop stops[] = {{4097, false, 0},  {8193, false, 0},    {12289, false, 0},
                        {20000, false, 0}, {20000, true, 0},    {20000, true, 9000},
                        {4100, true, 1},   {20000, true, 20000}};
  const uint16_t k = 200;  // long keys: a run takes a while to write
  for (const Stop& stop : stops) {
    SCOPED_TRACE(std::to_string(stop.added) + " added, " + std::to_string(stop.taken) + " taken");
    size_t seen = 0;
    {
      xbase::TagSorter sorter(k, false, *bytes, 1, 20000, memory, nullptr);
      testing_support::AddScatteredKeys(sorter, k, static_cast<uint32_t>(stop.added), 20011u);
      if (stop.sorted) {
        ASSERT_EQ(testing_support::SortAndTake(sorter, stop.taken), stop.taken);
      }
      seen = RunFiles(dir / "tmp");
    }
    if (stop.sorted) {
      EXPECT_GE(seen, stop.added / 4096 - 1);
    }
    EXPECT_EQ(RunFiles(dir / "tmp"), 0u);
  }
}

}  // namespace
