// Tree pages of NSX index files: the codec of leaf and branch pages.
//
// Every tree page is 1024 bytes; page references are byte offsets from the start of the file.
// Byte 0 is the page type: 0x00 branch, 0x01 branch that is the root of its tag, 0x02 leaf,
// 0x03 leaf that is the root (a tree of one level), 0x66 free page.
//
// Branch page (every key lives exactly once in the tree, branch entries are real entries):
//   | off | size      | meaning                                                          |
//   |   0 | 1         | page type 0x00 / 0x01                                            |
//   |   1 | 1         | record-number width; ignored, branch entries always use 4 bytes  |
//   |     |           | (written as 4)                                                   |
//   |   2 | 2 LE      | entry count k, at most floor(1016 / (K + 8)); 0 is legal         |
//   |   4 | 4 LE      | leftmost child: subtree of all entries before entry 0            |
//   |   8 | k*(8+K)   | entries                                                          |
// Branch entry (8 + K bytes, uncompressed):
//   |   0 | 4 LE      | child: subtree of the entries after this one (and before the next) |
//   |   4 | 4 LE      | record number                                                     |
//   |   8 | K         | key, padded to the key length K                                   |
// In-order: leftmost subtree, entry 0, child of entry 0, entry 1, child of entry 1, ...
//
// Leaf page:
//   | off | size | meaning                                                                 |
//   |   0 | 1    | page type 0x02 / 0x03                                                   |
//   |   1 | 1    | record-number width n of every entry of the page: 2, 3 or 4 (1 is read) |
//   |   2 | 2 LE | entry count                                                             |
//   |   4 | 2 LE | end of the used area = 6 + sum of entry sizes, at most 1024             |
//   |   6 | ...  | entries back to back in key order; bytes after the used area are junk  |
// Leaf entry:
//   | n bytes LE | record number                                                       |
//   | 1 byte     | size s of the whole entry including record number and this byte;    |
//   |            | 0 means 256; s = n + 1 marks a full duplicate of the previous key   |
//   |            | (nothing follows)                                                   |
//   | 1 byte     | d: bytes shared with the previous key                               |
//   | m bytes    | m = s - n - 2; if d + m == K the rest of the key raw, else run-     |
//   |            | length coded (FF 01 = one FF byte, FF c x with c >= 2 = c times x,  |
//   |            | other bytes as they are), then filled up to K with the trailing     |
//   |            | byte T (blank for character keys, 0x00 otherwise)                   |
// The previous key of entry i > 0 is entry i - 1 of the page. The previous key of entry 0
// is the entry before it in key order, always a branch entry: the entry whose child pointer
// the path from the root took at the nearest ancestor that was not entered through its
// leftmost pointer. The leftmost leaf of a tag has no previous key for its entry 0 (d = 0).
//
// The encoder writes what another NSX writer writes: a full duplicate as such; otherwise the
// remainder after the shared prefix with trailing T bytes dropped and runs of 4 or more equal
// bytes (and every FF) coded, kept only when shorter than the raw remainder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace xbase {

inline constexpr uint32_t kPageSize = 1024;

enum PageType : uint8_t {
  kBranchPage = 0x00,
  kBranchRootPage = 0x01,
  kLeafPage = 0x02,
  kLeafRootPage = 0x03,
  kFreePage = 0x66,
};

inline bool IsLeafType(uint8_t type) {
  return type == kLeafPage || type == kLeafRootPage;
}
inline bool IsBranchType(uint8_t type) {
  return type == kBranchPage || type == kBranchRootPage;
}

// Key length K and trailing-compression byte T of a tag.
struct KeyFormat {
  uint16_t length = 0;
  uint8_t trailing = ' ';
};

// Earlier names of the little-endian helpers of base/bytes.h (the tests still use them).
inline constexpr auto& GetU16 = base::ReadLe16;
inline constexpr auto& GetU32 = base::ReadLe32;
inline constexpr auto& PutU16 = base::WriteLe16;
inline constexpr auto& PutU32 = base::WriteLe32;

// A fault found in a page; `offset` counts from the start of the page. The caller adds the
// file and the page's position.
struct PageFault {
  uint32_t offset;
  std::string what;
};

// The entries of one leaf page, decoded (keys at full length K).
class LeafEntries {
 public:
  explicit LeafEntries(uint16_t key_length = 0) : k_(key_length) {}
  void Reset(uint16_t key_length) {
    k_ = key_length;
    keys_.clear();
    recnos_.clear();
  }
  size_t size() const { return recnos_.size(); }
  bool empty() const { return recnos_.empty(); }
  const uint8_t* key(size_t i) const { return keys_.data() + i * k_; }
  uint32_t recno(size_t i) const { return recnos_[i]; }

  void Append(const uint8_t* key, uint32_t recno);
  void Insert(size_t i, const uint8_t* key, uint32_t recno);
  void Erase(size_t i);

 private:
  uint16_t k_;
  std::vector<uint8_t> keys_;
  std::vector<uint32_t> recnos_;
};

// The smallest record-number width (2, 3 or 4) that holds `recno`.
int RecnoWidth(uint32_t recno);

// Bytes of one leaf entry (record number width n) encoded against `prev` (nullptr: none).
size_t LeafEntrySize(const uint8_t* key, const uint8_t* prev, const KeyFormat& format, int n);

// Encodes one leaf entry (record number width n) against `prev` (nullptr: none) at `out`, as
// EncodeLeaf lays it out, and answers its size (at most kMaxLeafEntry bytes).
inline constexpr size_t kMaxLeafEntry = 256;
size_t EncodeLeafEntry(const uint8_t* key, uint32_t recno, const uint8_t* prev,
                       const KeyFormat& format, int n, uint8_t* out);

// Decodes a leaf page into `out`; `prev` is the key before entry 0 (nullptr for the leftmost
// leaf). Throws PageFault when the page contradicts the format.
void DecodeLeaf(const uint8_t* page, const KeyFormat& format, const uint8_t* prev,
                LeafEntries& out);

// Encodes entries [begin, end) into `page` (1024 bytes) with the record-number width their
// largest record number needs (at least `min_width`). Answers false, leaving `page` partly
// written, when they do not fit.
bool EncodeLeaf(const LeafEntries& entries, size_t begin, size_t end, const uint8_t* prev,
                bool root, const KeyFormat& format, uint8_t* page, int min_width = 2);

// Writes an empty leaf (a tag without keys when `root`).
void EncodeEmptyLeaf(bool root, uint8_t* page);

// ---- branch pages ----

inline uint16_t MaxBranchEntries(uint16_t key_length) {
  return static_cast<uint16_t>((kPageSize - 8) / (key_length + 8u));
}

// Read access to a branch page whose count has been checked against the maximum.
class BranchView {
 public:
  BranchView(const uint8_t* page, uint16_t key_length) : p_(page), k_(key_length) {}
  uint16_t count() const { return base::ReadLe16(p_ + 2); }
  uint32_t leftmost() const { return base::ReadLe32(p_ + 4); }
  // Child after entry i; i == -1 gives the leftmost child.
  uint32_t child(int i) const { return i < 0 ? leftmost() : base::ReadLe32(Entry(i)); }
  uint32_t recno(int i) const { return base::ReadLe32(Entry(i) + 4); }
  const uint8_t* key(int i) const { return Entry(i) + 8; }
  // Position of the child pointer of entry i inside the page (for messages).
  static uint32_t ChildOffset(int i, uint16_t key_length) {
    return i < 0 ? 4 : 8 + static_cast<uint32_t>(i) * (8 + key_length);
  }

 private:
  const uint8_t* Entry(int i) const { return p_ + 8 + static_cast<size_t>(i) * (8 + k_); }
  const uint8_t* p_;
  uint16_t k_;
};

// Throws PageFault unless `page` is a branch page with an admissible entry count.
void CheckBranch(const uint8_t* page, uint16_t key_length);

// The entries of a branch page, decoded for changes.
struct BranchEntries {
  uint32_t leftmost = 0;
  std::vector<uint32_t> children;
  std::vector<uint32_t> recnos;
  std::vector<uint8_t> keys;  // K bytes each
  uint16_t key_length = 0;

  size_t size() const { return children.size(); }
  const uint8_t* key(size_t i) const { return keys.data() + i * key_length; }
  void Insert(size_t i, uint32_t child, const uint8_t* key, uint32_t recno);
  void Erase(size_t i);
};

BranchEntries DecodeBranch(const uint8_t* page, uint16_t key_length);
// Writes entries [begin, end) with `leftmost`; the caller keeps within MaxBranchEntries.
void EncodeBranch(const BranchEntries& entries, size_t begin, size_t end, uint32_t leftmost,
                  bool root, uint8_t* page);

}  // namespace xbase
