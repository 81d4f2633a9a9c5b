// The index file as a whole: creating, re-creating and deleting tags, limits and rejected
// definitions, the free list, read-only use, and seeing another writer's changes.
#include "xbase/nsx_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "support/nsx_probe.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"
#include "xbase/error.h"

namespace {

using testing_support::MakeRecord;
using testing_support::MemoryRecords;
using xbase::FieldType;

// Exercises a whole index file through its public calls: building tags in bulk, maintaining them
// record by record, deleting them, and opening the file a second time as reader or writer. Most
// tests start from this fixture's 300 records, create a tag, and then check either the entries met
// on a walk or the bytes and size of the file on disk. Tag creation and deletion reach the file at
// once, whereas record updates wait for Flush, so tests that measure the file after updates flush
// first. Refusals are checked by error kind and by a fragment of the German message.
struct Fixture {
  Fixture()
      : layout({{"NAME", FieldType::Character, 40, 0},
                {"NUM", FieldType::Numeric, 6, 0},
                {"NOTE", FieldType::Memo, 10, 0}}),
        records(layout) {
    for (int i = 0; i < 300; ++i) {
      // 37 and 300 share no factor, so i * 37 % 300 meets each number from 0 to 299 once: names
      // are distinct but arrive unsorted, for example 0, 37, 74 and, at i = 9, 33.
      records.Add(MakeRecord(layout, {"name " + std::to_string(i * 37 % 300), std::to_string(i)}));
    }
  }
  testing_support::TempDir dir;
  xbase::RecordLayout layout;
  // Must stay declared after layout: members are built in declaration order, and the constructor
  // passes layout to records.
  MemoryRecords records;
};

// Measures the file as it is on disk, so changes an index still holds in memory are not counted.
uint64_t FileSize(const std::string& path) {
  return testing_support::ReadFile(path).size();
}
// Reads the 16-bit version counter at offset 4 of the header, again from disk.
uint16_t Version(const std::string& path) {
  const std::string b = testing_support::ReadFile(path);
  return xbase::GetU16(reinterpret_cast<const uint8_t*>(b.data()) + 4);
}

TEST(NsxIndexTest, RecreatingATagReusesItsSlotAndItsPages) {
  Fixture f;
  const std::string path = f.dir / "t.nsx";
  auto index = xbase::NsxIndex::Create(path);
  index->CreateTag({"first", "NAME", "", false, false}, f.layout, f.records);
  index->CreateTag({"SECOND", "str(NUM,6)", "", false, false}, f.layout, f.records);
  // Two created tags have brought the counter to 2.
  EXPECT_EQ(Version(path), 2);
  // Same name in another case, another key: slot 0 keeps its place. The new tree is written
  // before the old one is freed (a crash in between leaves the old tag intact), so the file
  // grows once; from then on re-creating reuses the freed pages.
  index->CreateTag({"first", "NAME", "", false, false}, f.layout, f.records);
  const uint64_t size = FileSize(path);
  index->CreateTag({"First", "upper(NAME)", ".not. deleted()", true, false}, f.layout, f.records);
  ASSERT_EQ(index->TagCount(), 2u);
  // Tag names are stored in upper case, while the key and condition texts keep the spelling they
  // were given.
  EXPECT_EQ(index->Tag(0).name, "FIRST");
  EXPECT_EQ(index->Tag(0).key, "upper(NAME)");
  EXPECT_EQ(index->Tag(0).condition, ".not. deleted()");
  EXPECT_TRUE(index->Tag(0).descending);
  EXPECT_EQ(index->Tag(1).name, "SECOND");
  EXPECT_EQ(FileSize(path), size);
  // The condition excludes none of the fixture's records, so all 300 are still indexed.
  EXPECT_EQ(testing_support::WalkForward(*index, 0).size(), 300u);
  // The search ignores case and yields the slot number, or an empty result for an unknown name.
  EXPECT_EQ(*index->FindTag("second"), 1u);
  EXPECT_FALSE(index->FindTag("third"));

  index->DeleteTag("first");
  ASSERT_EQ(index->TagCount(), 1u);
  // Deleting slot 0 moves the later tag down, so slot numbers held from before a deletion are no
  // longer valid.
  EXPECT_EQ(index->Tag(0).name, "SECOND");
  // The new tag goes behind the remaining one, into slot 1, which is the slot checked after
  // reopening.
  index->CreateTag({"THIRD", "NAME", "", false, false}, f.layout, f.records);
  EXPECT_EQ(FileSize(path), size);  // the deleted tag's pages came back from the free list
  index.reset();
  auto reopened = xbase::NsxIndex::Open(path, true);
  EXPECT_EQ(reopened->CheckTag(1).leaf_keys + reopened->CheckTag(1).branch_keys, 300u);
}

// The progress of a bulk build: the three phases in their order, each moving forwards within
// its total and ending at it, and never more than one sort run (65,536 entries) or a few
// thousand records without a report, so that a window can be kept alive.
TEST(NsxIndexTest, ABulkBuildReportsItsProgressRegularly) {
  testing_support::TempDir dir;
  const xbase::RecordLayout layout({{"NAME", FieldType::Character, 10, 0}});
  MemoryRecords records(layout);
  constexpr uint32_t kCount = 150000;
  for (uint32_t i = 0; i < kCount; ++i) {
    // 7919 is prime and does not divide 150000, so the numbers form a permutation and each key
    // occurs once. The largest product, 149999 * 7919 = 1,187,842,081, still fits 32 bits.
    records.Add(MakeRecord(layout, {"N" + std::to_string(i * 7919 % kCount)}));
  }
  struct Call {
    xbase::BuildPhase phase;
    uint64_t done, total;
  };
  std::vector<Call> calls;
  auto index = xbase::NsxIndex::Create(dir / "t.nsx");
  index->CreateTag({"NAME", "NAME", "", false, false}, layout, records,
                   [&](xbase::BuildPhase phase, uint64_t done, uint64_t total) {
                     calls.push_back({phase, done, total});
                   });
  ASSERT_FALSE(calls.empty());
  const xbase::BuildPhase phases[] = {xbase::BuildPhase::Keys, xbase::BuildPhase::Sort,
                                      xbase::BuildPhase::Write};
  // One position runs through all recorded calls. Each phase consumes its own reports, so a phase
  // that is missing, repeated or out of order fails at the next phase check or at the final count.
  size_t at = 0;
  for (const xbase::BuildPhase phase : phases) {
    SCOPED_TRACE(static_cast<int>(phase));
    ASSERT_LT(at, calls.size());
    ASSERT_EQ(calls[at].phase, phase);
    uint64_t last = 0;
    const uint64_t total = calls[at].total;
    EXPECT_GE(total, kCount);
    for (; at < calls.size() && calls[at].phase == phase; ++at) {
      EXPECT_EQ(calls[at].total, total);
      EXPECT_GE(calls[at].done, last);
      // The first report is measured from zero, so a phase may not stay silent for more than 65536
      // units at its start either.
      EXPECT_LE(calls[at].done - last, 65536u);
      EXPECT_LE(calls[at].done, total);
      last = calls[at].done;
    }
    // The last report of a phase may fall up to 4096 short of its total. With a total of 150000,
    // ending at 146000 passes and ending at 145000 fails.
    EXPECT_GE(last + 4096, total);
  }
  EXPECT_EQ(at, calls.size()) << "no report after the write phase";
  // The sort and the write end exactly at their totals.
  EXPECT_EQ(calls.back().done, calls.back().total);
  index->Bind(layout);
  EXPECT_NO_THROW(index->CheckTag(0));
  EXPECT_EQ(testing_support::WalkForward(*index, 0).size(), kCount);
}

TEST(NsxIndexTest, EmptiedTreesGiveTheirPagesBack) {
  Fixture f;
  const std::string path = f.dir / "t.nsx";
  auto index = xbase::NsxIndex::Create(path);
  index->CreateTag({"NAME", "NAME", "", false, false}, f.layout, f.records);
  index->Bind(f.layout);
  for (uint32_t r = 1; r <= 300; ++r) {
    const auto v = f.records.View(r);
    // An old view with no new one removes the record's entry; the second loop passes them the
    // other way round to add it. Record numbers start at 1.
    index->UpdateRecord(r, &v, nullptr);
  }
  // Updates are held back until Flush, so the size is only meaningful after it.
  index->Flush();
  const uint64_t size = FileSize(path);
  EXPECT_TRUE(testing_support::WalkForward(*index, 0).empty());
  for (uint32_t r = 1; r <= 300; ++r) {
    const auto v = f.records.View(r);
    index->UpdateRecord(r, nullptr, &v);
  }
  index->Flush();
  // Refilling must make do with the pages the emptied tree released, so the file may not grow.
  EXPECT_EQ(FileSize(path), size);
  EXPECT_EQ(testing_support::WalkForward(*index, 0).size(), 300u);
}

TEST(NsxIndexTest, RejectedDefinitionsLeaveTheFileAsItWas) {
  Fixture f;
  const std::string path = f.dir / "t.nsx";
  auto index = xbase::NsxIndex::Create(path);
  index->CreateTag({"NAME", "NAME", "", false, false}, f.layout, f.records);
  // Keeps the full content, so that a single byte written by a refused definition, even in the
  // header, is noticed.
  const std::string before = testing_support::ReadFile(path);
  // Each case pairs a definition with a fragment of the message it must produce, so a refusal for
  // the wrong reason fails too. The 257-character key is one beyond the limit of 256.
  const struct {
    xbase::TagSpec spec;
    const char* reason;
  } cases[] = {
      {{"BAD", "upper(NAM)", "", false, false}, "das Feld NAM gibt es"},
      {{"BAD", "NOTE", "", false, false}, "Memofeld"},
      {{"BAD", "NAME+NUM", "", false, false}, "verbindet nur Zeichenwerte"},
      {{"BAD", "NAME", "NUM", false, false}, "keinen logischen Wert"},
      {{"NAME", "str(NUM,", "", false, false}, "unerwartetes Ende"},  // even over an existing tag
      {{"", "NAME", "", false, false}, "Ungültiger Tagname"},
      {{"TWELVECHARSX", "NAME", "", false, false}, "Ungültiger Tagname"},
      {{" X", "NAME", "", false, false}, "Ungültiger Tagname"},
      {{"LONG", std::string(257, 'x'), "", false, false}, "länger als 256"},
  };
  for (const auto& c : cases) {
    try {
      index->CreateTag(c.spec, f.layout, f.records);
      // ADD_FAILURE rather than FAIL, so that the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.spec.key;
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Definition) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(testing_support::ReadFile(path), before);
  ASSERT_EQ(index->TagCount(), 1u);
  EXPECT_EQ(testing_support::WalkForward(*index, 0).size(), 300u);
  index->CreateTag({"NUM", "NUM", "", false, false}, f.layout, f.records);  // still usable
  EXPECT_EQ(index->TagCount(), 2u);
}

TEST(NsxIndexTest, FiftyTagsAtMost) {
  Fixture f;
  auto index = xbase::NsxIndex::Create(f.dir / "t.nsx");
  // Without records each tag is an empty tree, which is enough to fill the tag list.
  MemoryRecords none(f.layout);
  for (int i = 0; i < 50; ++i) {
    index->CreateTag({"T" + std::to_string(i), "NAME", "", false, false}, f.layout, none);
  }
  try {
    // Names count from T0, so T50 would be the 51st tag.
    index->CreateTag({"T50", "NAME", "", false, false}, f.layout, none);
    FAIL() << "51st tag accepted";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Definition);
    EXPECT_NE(std::string(e.what()).find("50 Tags"), std::string::npos);
  }
  index->CreateTag({"T7", "NUM", "", false, false}, f.layout, none);  // re-creating is fine
  auto reopened = xbase::NsxIndex::Open(f.dir / "t.nsx", false);
  EXPECT_EQ(reopened->TagCount(), 50u);
  // Re-creating T7 in the full list replaced its key in slot 7 and left the last tag in slot 49.
  EXPECT_EQ(reopened->Tag(7).key, "NUM");
  EXPECT_EQ(reopened->Tag(49).name, "T49");
}

TEST(NsxIndexTest, ReadOnlyIndexRefusesChanges) {
  Fixture f;
  const std::string path = f.dir / "t.nsx";
  // The temporary index is destroyed at the end of this statement, so the file is closed before it
  // is opened again.
  xbase::NsxIndex::Create(path)->CreateTag({"NAME", "NAME", "", false, false}, f.layout, f.records);
  auto index = xbase::NsxIndex::Open(path, false);
  index->Bind(f.layout);
  const auto v = f.records.View(1);
  // Runs one change and demands a usage error that mentions reading only; returning normally
  // counts as a failure.
  const auto expect_usage = [](const std::function<void()>& call) {
    try {
      call();
      ADD_FAILURE() << "change accepted";
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Usage);
      EXPECT_NE(std::string(e.what()).find("nur zum Lesen"), std::string::npos);
    }
  };
  expect_usage([&] { index->UpdateRecord(1, &v, nullptr); });
  expect_usage([&] { index->CreateTag({"X", "NAME", "", false, false}, f.layout, f.records); });
  // The tag exists, so the refusal comes from the open mode and not from an unknown name.
  expect_usage([&] { index->DeleteTag("NAME"); });
  EXPECT_EQ(testing_support::WalkForward(*index, 0).size(), 300u);
}

TEST(NsxIndexTest, ATagThatDoesNotFitTheFieldsCanBeReadButNotMaintained) {
  Fixture f;
  const std::string path = f.dir / "t.nsx";
  xbase::NsxIndex::Create(path)->CreateTag({"NAME", "NAME", "", false, false}, f.layout, f.records);
  const xbase::RecordLayout other({{"OTHER", FieldType::Character, 40, 0}});
  auto index = xbase::NsxIndex::Open(path, true);
  // Binding fields that lack NAME does not fail by itself. Walking needs only the stored keys, and
  // the error appears when a key would have to be computed from a record.
  index->Bind(other);
  EXPECT_EQ(testing_support::WalkForward(*index, 0).size(), 300u);
  const auto rec = MakeRecord(other, {"x"});
  const xbase::RecordView v{&other, rec.data()};
  try {
    index->UpdateRecord(301, nullptr, &v);
    FAIL() << "maintained";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Definition);
    EXPECT_NE(std::string(e.what()).find("NAME"), std::string::npos) << e.what();
  }
}

TEST(NsxIndexTest, RefreshSeesAnotherWritersChanges) {
  Fixture f;
  const std::string path = f.dir / "t.nsx";
  xbase::NsxIndex::Create(path)->CreateTag({"NAME", "NAME", "", false, false}, f.layout, f.records);
  auto reader = xbase::NsxIndex::Open(path, false);
  auto writer = xbase::NsxIndex::Open(path, true);
  writer->Bind(f.layout);
  // The cursor is opened before the other writer's change, to show that it can be used again after
  // Refresh.
  auto cursor = reader->OpenCursor(0);
  ASSERT_TRUE(cursor->First());
  EXPECT_FALSE(reader->Refresh());  // nothing changed yet

  const uint16_t version = Version(path);
  // The leading blanks sort before the "name ..." keys, so the new record must become the first
  // entry. Number 301 is the first one the fixture does not use.
  const auto rec = MakeRecord(f.layout, {"  first of all", "1"});
  const xbase::RecordView v{&f.layout, rec.data()};
  writer->UpdateRecord(301, nullptr, &v);
  EXPECT_THROW(writer->Refresh(), xbase::Error);  // its own change is not written yet
  writer->Flush();
  // The writer's own flushed change does not count as somebody else's.
  EXPECT_FALSE(writer->Refresh());
  // One flush raises the counter by one. The cast makes the comparison hold when 65535 wraps round
  // to 0.
  EXPECT_EQ(Version(path), static_cast<uint16_t>(version + 1));

  EXPECT_TRUE(reader->Refresh());
  ASSERT_TRUE(cursor->First());
  EXPECT_EQ(cursor->RecNo(), 301u);
  EXPECT_EQ(testing_support::WalkForward(*reader, 0).size(), 301u);

  writer->CreateTag({"NUM", "NUM", "", false, false}, f.layout, f.records);
  EXPECT_TRUE(reader->Refresh());
  EXPECT_EQ(reader->TagCount(), 2u);
  // The new tag was built from the fixture's 300 records, which do not include record 301, whereas
  // the first tag now holds 301 entries.
  EXPECT_EQ(testing_support::WalkForward(*reader, 1).size(), 300u);
}

TEST(NsxIndexTest, WorksThroughAFileTheTableOpened) {
  testing_support::TempDir dir;
  testing_support::CopyFixture("mixed", dir.path());
  platform::File file;
  ASSERT_TRUE(file.Open(dir / "mixed.nsx", platform::OpenMode::ReadWrite));
  ASSERT_EQ(file.Lock(true), platform::LockResult::Locked);
  auto index =
      xbase::NsxIndex::Open(xbase::WrapIndexFile(std::move(file), dir / "mixed.nsx"), true);
  ASSERT_EQ(index->TagCount(), 6u);
  EXPECT_EQ(testing_support::WalkForward(*index, 0).size(), 6u);
  index->DeleteTag("NUMS");
  // A second index opened by path while the first is still alive already sees five tags, so the
  // deletion was written without a Flush.
  EXPECT_EQ(xbase::NsxIndex::Open(dir / "mixed.nsx", false)->TagCount(), 5u);
}

TEST(NsxIndexTest, MissingFileIsAnIoError) {
  testing_support::TempDir dir;
  try {
    xbase::NsxIndex::Open(dir / "none.nsx", false);
    FAIL() << "opened";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Io);
    // The message must name the file, so that a user can tell which one is missing.
    EXPECT_NE(std::string(e.what()).find("none.nsx"), std::string::npos);
  }
}

}  // namespace
