// Leaf and branch page encoding: the documented entry bytes, round trips, and pages that
// contradict the format.
#include "xbase/nsx_page.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/record_builder.h"
#include "xbase/key_value.h"

namespace {

using testing_support::FromHex;

// Pins down the bytes of leaf and branch pages by encoding entries, comparing the page with
// written-out hex, and decoding it again. Keys have a fixed length, and a leaf stores each one
// relative to the key before it, so encoder and decoder must be given the same key format and the
// same previous key. Damaged pages are also fed to the decoder, which has to report the offset of
// the fault. The small helpers only translate between hex text, raw bytes and ordered numbers.
std::string Hex(const uint8_t* b, size_t n) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += d[b[i] >> 4];
    s += d[b[i] & 15];
  }
  return s;
}

// The result may contain zero bytes, so it is built from a range and must be used with its size,
// not as a C string.
std::string Bytes(const std::string& hex_with_blanks) {
  std::string hex;
  for (char c : hex_with_blanks) {
    if (c != ' ') hex += c;
  }
  const auto v = FromHex(hex);
  return std::string(v.begin(), v.end());
}

// Yields the eight key bytes of a number in the encoding that sorts bytewise.
std::string Ordered(double v) {
  std::string s(8, '\0');
  xbase::EncodeOrderedDouble(v, reinterpret_cast<uint8_t*>(s.data()));
  return s;
}

TEST(NsxPageTest, LeafEntriesAsDocumented) {
  // An entry is the record number, low byte first, then the entry's size, the count of bytes
  // shared with the previous key, and the remaining bytes. "ABCE" after "ABCD" shares 3, so only
  // 45 follows and the size is 2 + 1 + 1 + 1 = 5. A full duplicate stops after the size, 3.
  // Trailing fill bytes are dropped. A run is written as FF, count, byte, which takes three bytes
  // and so gains nothing for a run of 3; FF 01 stands for a single FF.
  const struct {
    const char* what;
    std::string key, prev;  // prev empty: none
    uint8_t trailing;
    uint32_t recno;
    const char* entry;  // bytes after the 6-byte page header
  } cases[] = {
      {"full duplicate", "AB  ", "AB  ", ' ', 5, "05 00 03"},
      {"raw when coding saves nothing", "WXYZ", "", ' ', 1, "01 00 08 00 57 58 59 5A"},
      {"run of 5", "AAAAAB    ", "", ' ', 2, "02 00 08 00 FF 05 41 42"},
      {"run of 4", "AAAAB     ", "", ' ', 2, "02 00 08 00 FF 04 41 42"},
      {"run of 3 is copied", "AAAB      ", "", ' ', 2, "02 00 08 00 41 41 41 42"},
      {"trailing zero bytes of a number", Ordered(42), "", 0, 7, "07 00 06 00 C0 45"},
      {"date after date", Ordered(2460325), Ordered(2460324), 0, 9, "09 00 05 04 80"},
      {"shared prefix, rest blank", "AB  ", "ABC ", ' ', 3, "03 00 04 02"},
      {"d = K - 1", "ABCE", "ABCD", ' ', 4, "04 00 05 03 45"},
      {"single FF",
       "A\xFF"
       "B   ",
       "", ' ', 6, "06 00 08 00 41 FF 01 42"},
      {"double FF",
       "\xFF\xFF"
       "B     ",
       "", ' ', 6, "06 00 08 00 FF 02 FF 42"},
      {"all blank key first in leaf", "    ", "", ' ', 8, "08 00 04 00"},
      {"record number of 3 bytes", "X   ", "", ' ', 0x123456, "56 34 12 06 00 58"},
  };
  for (const auto& c : cases) {
    const xbase::KeyFormat format{static_cast<uint16_t>(c.key.size()), c.trailing};
    xbase::LeafEntries entries(format.length);
    entries.Append(reinterpret_cast<const uint8_t*>(c.key.data()), c.recno);
    const uint8_t* prev =
        c.prev.empty() ? nullptr : reinterpret_cast<const uint8_t*>(c.prev.data());
    uint8_t page[1024];
    ASSERT_TRUE(xbase::EncodeLeaf(entries, 0, 1, prev, false, format, page)) << c.what;
    // The used area at offset 4 includes the 6-byte header, so subtracting 6 leaves just the
    // entry.
    EXPECT_EQ(Hex(page + 6, xbase::GetU16(page + 4) - 6u), c.entry) << c.what;
    xbase::LeafEntries back;
    // Shared bytes are not stored, so decoding needs the same previous key as encoding.
    xbase::DecodeLeaf(page, format, prev, back);
    ASSERT_EQ(back.size(), 1u) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.key(0)), format.length), c.key)
        << c.what;
    EXPECT_EQ(back.recno(0), c.recno) << c.what;
  }
}

TEST(NsxPageTest, WorkedExampleLeaf) {
  const xbase::KeyFormat format{4, ' '};
  xbase::LeafEntries entries(4);
  for (const auto& [key, recno] : {std::pair{"AB  ", 1u}, {"ABC ", 2u}, {"B   ", 3u}}) {
    entries.Append(reinterpret_cast<const uint8_t*>(key), recno);
  }
  uint8_t page[1024];
  ASSERT_TRUE(xbase::EncodeLeaf(entries, 0, 3, nullptr, true, format, page));
  // The header gives width 2, three entries and a used area of 0x16 = 22 bytes: 6 for the header,
  // then entries of 6, 5 and 5. The second entry shares "AB" and stores only 43; the third shares
  // nothing.
  EXPECT_EQ(Hex(page, 22), "03 02 03 00 16 00 01 00 06 00 41 42 02 00 05 02 43 03 00 05 00 42");
}

TEST(NsxPageTest, LongestEntryStoresSizeZero) {
  // K = 250, record number width 4, nothing shared and nothing to compress: 256 bytes.
  const xbase::KeyFormat format{250, ' '};
  std::string key;
  for (int i = 0; i < 250; ++i) key += static_cast<char>('A' + i % 26);
  xbase::LeafEntries entries(250);
  // 0x01000000 is the smallest record number that needs four bytes.
  entries.Append(reinterpret_cast<const uint8_t*>(key.data()), 0x01000000);
  uint8_t page[1024];
  ASSERT_TRUE(xbase::EncodeLeaf(entries, 0, 1, nullptr, false, format, page));
  EXPECT_EQ(page[1], 4);
  // The size byte follows the four record number bytes. 4 + 1 + 1 + 250 = 256 does not fit into
  // one byte and is stored as 0, which the decoder must read as 256.
  EXPECT_EQ(page[6 + 4], 0);  // size 256
  EXPECT_EQ(xbase::GetU16(page + 4), 6 + 256);
  xbase::LeafEntries back;
  xbase::DecodeLeaf(page, format, nullptr, back);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.key(0)), 250), key);
}

TEST(NsxPageTest, RandomLeavesRoundTrip) {
  // The fixed seed repeats the same leaves on each run, so a reported round can be reproduced.
  std::mt19937 gen(3);
  for (int round = 0; round < 200; ++round) {
    const uint16_t k = static_cast<uint16_t>(1 + gen() % 40);
    // Alternates the fill byte between zero and blank, the two used for numeric and character
    // keys.
    const xbase::KeyFormat format{k, static_cast<uint8_t>(round % 2 ? ' ' : 0)};
    // Keys from a small alphabet with runs, blanks, zeros and FF bytes, sorted.
    const uint8_t alphabet[] = {'A', 'B', ' ', 0x00, 0xFF, 'A', 'A'};
    std::vector<std::string> keys(1 + gen() % 30);
    for (auto& key : keys) {
      key.resize(k);
      for (auto& c : key) c = static_cast<char>(alphabet[gen() % sizeof alphabet]);
    }
    // std::string compares its characters as unsigned, so FF sorts last, as in a bytewise key
    // order.
    std::sort(keys.begin(), keys.end());
    xbase::LeafEntries entries(k);
    for (size_t i = 0; i < keys.size(); ++i) {
      entries.Append(reinterpret_cast<const uint8_t*>(keys[i].data()), gen() % 100000);
    }
    // The previous key serves only as a source of shared bytes; it need not sort before the first
    // key.
    std::string prev(k, 'A');
    const bool with_prev = gen() % 2;
    uint8_t page[1024];
    // Returns false when the entries do not fit. Thirty keys of 40 bytes with 3-byte record
    // numbers could need 30 * 45 = 1350 bytes.
    if (!xbase::EncodeLeaf(entries, 0, entries.size(),
                           with_prev ? (const uint8_t*)prev.data() : nullptr, false, format,
                           page)) {
      continue;  // too many for one page
    }
    xbase::LeafEntries back;
    xbase::DecodeLeaf(page, format, with_prev ? (const uint8_t*)prev.data() : nullptr, back);
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < back.size(); ++i) {
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(back.key(i)), k), keys[i]) << round;
      ASSERT_EQ(back.recno(i), entries.recno(i));
    }
  }
}

TEST(NsxPageTest, RejectsLeavesThatContradictTheFormat) {
  // A good leaf of K = 4: "AB  " rec 1, "ABC " rec 2, "B   " rec 3; each case damages it.
  const std::string good =
      Bytes("03 02 03 00 16 00 01 00 06 00 41 42 02 00 05 02 43 03 00 05 00 42");
  // Each case overwrites bytes from offset at, and fault_at is the offset the decoder must report:
  // the field itself for header faults, the start of the entry for entry faults. The entries start
  // at 6, 12 and 17, so a wrong shared count at 15 is reported as 12. A count of four entries is
  // noticed at 22, where the used area ends.
  const struct {
    const char* what;
    size_t at;
    std::string bytes;
    uint32_t fault_at;
  } cases[] = {
      {"page type", 0, "\x01", 0},
      {"record number width", 1, "\x05", 1},
      {"used area beyond the page", 4, Bytes("01 04"), 4},
      {"used area before the entries", 4, Bytes("05 00"), 4},
      {"entry beyond the used area", 2, Bytes("04 00"), 22},
      {"size beyond the used area", 8, "\x40", 6},
      {"size smaller than a duplicate", 8, "\x02", 6},
      {"duplicate without previous key", 8, "\x03", 6},
      {"shared bytes without previous key", 9, "\x01", 6},
      {"shared bytes beyond the key", 15, "\x07", 12},
      {"run longer than the key", 10, Bytes("FF 09"), 6},
      {"run code cut off", 10, Bytes("41 FF"), 6},
      {"run count zero", 8, Bytes("07 00 FF 00 41"), 6},
  };
  const xbase::KeyFormat format{4, ' '};
  for (const auto& c : cases) {
    std::string page = good;
    // The good leaf is 22 bytes long; zeros fill it up to a full page, as the decoder takes a bare
    // pointer without a length.
    page.resize(1024, '\0');
    page.replace(c.at, c.bytes.size(), c.bytes);
    xbase::LeafEntries out;
    try {
      xbase::DecodeLeaf(reinterpret_cast<const uint8_t*>(page.data()), format, nullptr, out);
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const xbase::PageFault& f) {
      EXPECT_EQ(f.offset, c.fault_at) << c.what << ": " << f.what;
    }
  }
}

TEST(NsxPageTest, BranchEntriesAndLimits) {
  // An entry takes 8 bytes plus the key, after a page header of 8. For K = 4 that is 1016 / 12,
  // rounded down to 84; for K = 250 it is 1016 / 258, which gives 3.
  EXPECT_EQ(xbase::MaxBranchEntries(4), 84);
  EXPECT_EQ(xbase::MaxBranchEntries(8), 63);
  EXPECT_EQ(xbase::MaxBranchEntries(10), 56);
  EXPECT_EQ(xbase::MaxBranchEntries(250), 3);
  xbase::BranchEntries e;
  e.key_length = 4;
  e.Insert(0, 3072, reinterpret_cast<const uint8_t*>("BB  "), 7);
  // Also inserted at position 0, so it pushes "BB  " to position 1.
  e.Insert(0, 4096, reinterpret_cast<const uint8_t*>("AA  "), 9);
  uint8_t page[1024];
  xbase::EncodeBranch(e, 0, 2, 2048, true, page);
  // The header ends with the leftmost child, 2048, as 00 08 00 00. Each entry follows as child
  // offset, record number and key, with both numbers low byte first: 8 + 2 * 12 = 32 bytes.
  EXPECT_EQ(Hex(page, 32),
            "01 04 02 00 00 08 00 00 00 10 00 00 09 00 00 00 41 41 20 20 "
            "00 0C 00 00 07 00 00 00 42 42 20 20");
  const xbase::BranchView v(page, 4);
  // Index -1 addresses the leftmost child in the header, which has no key of its own.
  EXPECT_EQ(v.child(-1), 2048u);
  EXPECT_EQ(v.child(1), 3072u);
  EXPECT_EQ(v.recno(0), 9u);
  // One entry more than the 84 that fit with K = 4.
  xbase::PutU16(page + 2, 85);
  EXPECT_THROW(xbase::CheckBranch(page, 4), xbase::PageFault);
  xbase::PutU16(page + 2, 0);  // a branch with only its leftmost child is legal
  EXPECT_NO_THROW(xbase::CheckBranch(page, 4));
}

}  // namespace
