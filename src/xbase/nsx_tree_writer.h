// Writing a whole tag tree from entries handed over one at a time in key order, holding only
// the pages under construction: a leaf, the leaf before it (see below) and one open branch per
// level. The tree is byte for byte the one BuildTree (nsx_builder.h) writes from the same
// entries held in memory: same page layout, same page allocation order.
//
// How the streaming keeps BuildTree's layout:
//  - A leaf is complete when the next entry does not fit; that entry is the separator. The
//    leaf is written only when an entry after the separator arrives, because if none does the
//    separator moves down into the last leaf and the leaf's last entry moves up instead.
//  - A branch is complete when it has MaxBranchEntries + 1 children; its page is allocated at
//    once, right after its last child, as BuildTree's post-order allocates it. Such a branch
//    is never the root: a completed leaf always has a leaf after it, so every level that
//    completes a branch before the end has another branch after it.
//  - At the end the open pages are closed bottom-up; the one that is alone on its level is the
//    root (allocated last).
// Each entry is encoded once, as it comes, into the bytes of its leaf (the record-number width
// is the table's, the same for every leaf); only the move at the end encodes one entry anew.
// Completed pages are written out from time to time so that the page cache stays small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "xbase/build_progress.h"
#include "xbase/nsx_file.h"
#include "xbase/nsx_page.h"

namespace xbase {

class TreeWriter {
 public:
  // `max_recno` fixes the record-number width of the leaves (the table's record count; no
  // entry may have a larger one).
  TreeWriter(NsxFile& file, const KeyFormat& format, uint32_t max_recno);

  // The next entry in key order.
  void Add(const uint8_t* key, uint32_t recno);
  // Closes the tree and answers its root page. Nothing may be added afterwards.
  uint32_t Finish();

  uint64_t count() const { return count_; }

 private:
  struct Entry {
    std::vector<uint8_t> key;
    uint32_t recno = 0;
  };
  // A leaf being filled: its entries encoded as on the page (from byte 6 on), where its last
  // entry starts, and (once the leaf is complete) that entry.
  struct Leaf {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kPageSize);
    size_t used = 6;
    size_t count = 0;
    size_t last_at = 0;
    Entry last;
  };
  // The open branch of one level: its children, the separators between them and the
  // separator after its last child so far.
  struct Branch {
    BranchEntries entries;
    uint32_t leftmost = 0;
    size_t children = 0;
    Entry after;
  };

  void WriteLeaf(const Leaf& leaf, bool root, uint32_t page);
  // A finished child page of `level`, followed by `separator` (nullptr for the last one).
  void AddChild(size_t level, uint32_t page, const Entry* separator);
  void WriteOutNow();

  NsxFile& file_;
  KeyFormat format_;
  int width_;
  size_t fan_;
  uint64_t count_ = 0;
  uint64_t pages_written_ = 0;

  // The leaf being filled, and the entry before the next one in key order.
  Leaf current_;
  std::vector<uint8_t> last_key_;
  uint32_t last_recno_ = 0;
  bool has_last_ = false;

  // The complete leaf waiting for an entry after its separator.
  Leaf pending_;
  bool has_pending_ = false;
  Entry separator_;

  bool leaf_written_ = false;
  std::vector<Branch> levels_;       // levels_[0]: the open branch above the leaves
  std::vector<uint64_t> completed_;  // branches completed per level of levels_
};

}  // namespace xbase
