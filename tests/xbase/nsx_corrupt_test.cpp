// Damaged index files: every fault is an ErrorKind::Corrupt naming the file and the offset
// where the contradiction lies; nothing crashes, nothing loops.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/nsx_probe.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/nsx_index.h"
#include "xbase/nsx_page.h"

namespace {

using xbase::FieldType;

// Opens the damaged copy and does everything a reader does with it.
void ReadEverything(const std::string& path, bool writable) {
  // Faults in the file header or a tag header may already throw here; those in the pages may show
  // only in the walks below.
  auto index = xbase::NsxIndex::Open(path, writable);
  for (size_t t = 0; t < index->TagCount(); ++t) {
    auto cursor = index->OpenCursor(t);
    for (bool ok = cursor->First(); ok; ok = cursor->Next()) {
    }
    // The backward walk starts afresh from the last entry, so it reaches pages by its own path
    // even after the forward walk has run to its end.
    for (bool ok = cursor->Last(); ok; ok = cursor->Prev()) {
    }
    index->CheckTag(t);
  }
}

// Low byte first, as the file stores its numbers. The braces build a string of exactly two
// characters, zero bytes included: U16(51) is 33 00.
std::string U16(uint16_t v) {
  return std::string{char(v & 0xFF), char(v >> 8)};
}
// Low word first, so U32(1025) is 01 04 00 00.
std::string U32(uint32_t v) {
  return U16(static_cast<uint16_t>(v)) + U16(static_cast<uint16_t>(v >> 16));
}

// Offsets in many.nsx (see its expected.json): tag KEY has its header at 1024 and its root
// branch (36 entries, K = 10) at 39936 over leaves from 2048 on; the file has 103 pages.
constexpr uint32_t kKeyHeader = 1024;
// Page 39 of 1024 bytes. The leftmost child is at +4 and the child of the first entry at +8. An
// entry takes 8 + K = 18 bytes, so 56 fit after the 8 leading bytes, and a count of 57 is the
// first one too many.
constexpr uint32_t kKeyRoot = 39936;
constexpr uint32_t kFirstLeaf = 2048;
constexpr uint32_t kFileSize = 105472;

// Each case damages one place in a fresh copy of the fixture. The reported offset may differ from
// the damaged one: a bad tag header signature is reported at 26, where the file header points to
// that tag header, and a numeric key type with length 10 at the length field.
TEST(NsxCorruptTest, EveryFaultNamesItsOffset) {
  const struct {
    const char* what;
    uint32_t at;
    // A zero byte is written as std::string(1, '\0'), since a plain literal would end at it and
    // leave nothing to replace.
    std::string bytes;
    int64_t fault_at;  // -1: only "Offset" is checked
    // Set for the free list case, which is opened for writing; the other cases are opened
    // read-only.
    bool writable = false;
    // New length of the file in bytes; 0 keeps it whole.
    uint32_t truncate_to = 0;
  } cases[] = {
      {"signature", 0, std::string(1, '\0'), 0},
      {"page-number variant", 0, "\x49", 0},
      {"index flags", 1, "\x01", 1},
      {"too many tags", 2, U16(51), 2},
      {"file size field off the page grid", 10, U32(1000), 10},
      {"blank tag name", 14, " ", 14},
      {"tag name without end", 14, "ABCDEFGHIJKL", 14},
      {"tag header off the page grid", 26, U32(1025), 26},
      {"tag header beyond the file", 26, U32(0x10000000), 26},
      {"tag header on the file header", 26, U32(0), 26},
      {"tag header signature", kKeyHeader, std::string(1, '\0'), 26},
      {"root beyond the file", kKeyHeader + 2, U32(kFileSize), kKeyHeader + 2},
      {"key type", kKeyHeader + 6, U16(0x0099), kKeyHeader + 6},
      {"key length 0", kKeyHeader + 8, U16(0), kKeyHeader + 8},
      {"key length 251", kKeyHeader + 8, U16(251), kKeyHeader + 8},
      {"numeric key of length 10", kKeyHeader + 6, U16(0x0008), kKeyHeader + 8},
      {"unique 2", kKeyHeader + 10, U16(2), kKeyHeader + 10},
      {"descending 2", kKeyHeader + 12, U16(2), kKeyHeader + 12},
      {"empty key expression", kKeyHeader + 14, std::string(1, '\0'), kKeyHeader + 14},
      {"branch count beyond the maximum", kKeyRoot + 2, U16(57), kKeyRoot + 2},
      {"child off the page grid", kKeyRoot + 4, U32(2049), kKeyRoot + 4},
      {"child beyond the file", kKeyRoot + 8, U32(kFileSize + 1024), kKeyRoot + 8},
      {"child is the branch itself", kKeyRoot + 4, U32(kKeyRoot), kKeyRoot + 4},
      {"child is a tag header", kKeyRoot + 4, U32(kKeyHeader), kKeyHeader},
      {"unknown page type", kFirstLeaf, "\x07", kFirstLeaf},
      {"leaf used area beyond the page", kFirstLeaf + 4, U16(2000), kFirstLeaf + 4},
      {"leaf count beyond its entries", kFirstLeaf + 2, U16(1000), -1},
      {"leaf record-number width", kFirstLeaf + 1, "\x07", kFirstLeaf + 1},
      {"first leaf entry shares bytes with nothing", kFirstLeaf + 9, "\x03", kFirstLeaf + 6},
      {"free list head on a live page", 6, U32(kFirstLeaf), kFirstLeaf, true},
      {"file cut short", 0, "", -1, false, 50 * 1024},
  };
  testing_support::TempDir dir;
  const std::string original =
      testing_support::ReadFile(testing_support::FixtureDir("many") + "/many.nsx");
  // The offsets above fit only this fixture. If it is generated anew with another layout, the test
  // stops here instead of damaging unrelated bytes.
  ASSERT_EQ(original.size(), kFileSize);
  ASSERT_EQ(static_cast<uint8_t>(original[kKeyRoot]), 0x01);
  for (const auto& c : cases) {
    std::string bytes = original;
    // Replaces as many bytes as it inserts, so nothing behind the damage moves. The empty string
    // of the last case changes nothing.
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    // 50 * 1024 keeps pages 0 to 49: the root branch at page 39 survives, but pages from 50 on are
    // gone.
    if (c.truncate_to) bytes.resize(c.truncate_to);
    const std::string path = dir / "many.nsx";
    testing_support::WriteFile(path, bytes);
    try {
      ReadEverything(path, c.writable);
      ADD_FAILURE() << "not noticed: " << c.what;
    } catch (const xbase::Error& e) {
      const std::string msg = e.what();
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt) << c.what << ": " << msg;
      EXPECT_NE(msg.find(path), std::string::npos) << msg;
      // The closing parenthesis makes the number exact: "(Offset 1)" does not match "(Offset
      // 1024)".
      const std::string offset =
          c.fault_at >= 0 ? "(Offset " + std::to_string(c.fault_at) + ")" : "(Offset ";
      EXPECT_NE(msg.find(offset), std::string::npos) << c.what << ": " << msg;
    }
  }
}

TEST(NsxCorruptTest, SharedSubtreesEndTheWalk) {
  // A deep tree (wide keys: 3 entries per branch) whose branches all point every child to
  // their leftmost child: a walk would meet the same pages exponentially often.
  testing_support::TempDir dir;
  // 250 is the longest key allowed; the cases above have 251 refused.
  const xbase::RecordLayout layout({{"NAME", FieldType::Character, 250, 0}});
  testing_support::MemoryRecords records(layout);
  // A fixed seed gives the same names, and so the same tree, on each run.
  std::mt19937 gen(1);
  for (int i = 0; i < 1500; ++i) {
    // The names begin with 10000 to 11499, five digits each, so they are all different and already
    // ascend in key order; letters fill the rest of the field.
    std::string name = std::to_string(10000 + i);
    while (name.size() < 250) name += static_cast<char>('A' + gen() % 26);
    records.Add(testing_support::MakeRecord(layout, {name}));
  }
  xbase::NsxIndex::Create(dir / "deep.nsx")
      ->CreateTag({"NAME", "NAME", "", false, false}, layout, records);
  std::string bytes = testing_support::ReadFile(dir / "deep.nsx");
  int branches = 0;
  // Starts at the second page, leaving the file header as it is.
  for (size_t at = 1024; at < bytes.size(); at += 1024) {
    auto* p = reinterpret_cast<uint8_t*>(bytes.data() + at);
    if (p[0] > 1) continue;
    ++branches;
    for (int i = 0; i < xbase::GetU16(p + 2); ++i) {
      // Entries are 258 bytes apart, 8 plus the key of 250, so the children of a full branch are
      // at 8, 266 and 524. All get the value of the leftmost child at 4. With four equal children
      // per branch, each level multiplies the visits to the same page by four.
      xbase::PutU32(p + 8 + i * 258, xbase::GetU32(p + 4));
    }
  }
  // Makes sure the loop found branches in number; a shallow tree could be walked to its end
  // quickly and would prove little.
  ASSERT_GT(branches, 100);
  testing_support::WriteFile(dir / "deep.nsx", bytes);
  // Opening must succeed, as it is outside the check below: the damage is to be noticed by the
  // walks.
  auto index = xbase::NsxIndex::Open(dir / "deep.nsx", false);
  // A walk that returns normally is a failure too, since the tree can only be finished by reading
  // shared pages again and again.
  const auto expect_corrupt = [](const std::function<void()>& walk, const char* what) {
    try {
      walk();
      ADD_FAILURE() << what << " ended without noticing";
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt) << what;
    }
  };
  expect_corrupt([&] { index->CheckTag(0); }, "check");
  // Uses the index on which the check has just failed, so an error must leave it fit for a new
  // cursor.
  expect_corrupt(
      [&] {
        auto cursor = index->OpenCursor(0);
        for (bool ok = cursor->First(); ok; ok = cursor->Next()) {
        }
      },
      "forward walk");
  // Starting from the last entry takes the other children first, but they lead to the same
  // leftmost subtree.
  expect_corrupt(
      [&] {
        auto cursor = index->OpenCursor(0);
        for (bool ok = cursor->Last(); ok; ok = cursor->Prev()) {
        }
      },
      "backward walk");
}

}  // namespace
