// The B-tree of one tag: search, insertion and removal with splits, merges and freed pages,
// and a full check. Navigation is in nsx_cursor.h.
//
// Keys live exactly once, in leaves or in branches (see nsx_page.h). There are no sibling or
// parent links, so every operation works on the path from the root down: a list of (page,
// position) pairs. For a branch on the way down the position is the child that was taken
// (-1 = leftmost child, i = child of entry i); for the last page it is the entry itself.
//
// Invariants kept by every change: entries strictly ascending by (key, record number); all
// leaves at the same depth; no empty leaf except an empty root; the first entry of each leaf
// encoded against the branch entry before it (whenever a branch entry changes, the leaf after
// it is re-encoded); branch pages may hold 0 entries. Splitting follows the usual NSX policy:
// a leaf is cut at the first entry starting at or after byte 592 and that entry moves up; a
// branch splits in the middle.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "xbase/collation.h"
#include "xbase/key_value.h"
#include "xbase/nsx_file.h"
#include "xbase/nsx_page.h"

namespace xbase {

// How the entries of a tag are ordered: character keys by the character order, all other
// keys bytewise; equal keys by record number.
class KeyOrder {
 public:
  KeyOrder(uint16_t key_length, KeyType type, std::shared_ptr<const Collation> collation);
  int Keys(const uint8_t* a, const uint8_t* b) const {
    return weighted_ ? collation_->Compare(a, b, k_) : Bytes(a, b);
  }
  // (key a, record a) against (key b, record b); record numbers as 64-bit so that a search
  // can ask for "after every record of this key".
  int Entries(const uint8_t* a, uint64_t ra, const uint8_t* b, uint64_t rb) const {
    const int c = Keys(a, b);
    if (c != 0) return c;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
  }

 private:
  int Bytes(const uint8_t* a, const uint8_t* b) const;
  uint16_t k_;
  bool weighted_;
  std::shared_ptr<const Collation> collation_;
};

// Shape of a tree, as a full walk finds it.
struct TreeStats {
  uint32_t levels = 0;
  uint32_t branch_pages = 0;
  uint32_t leaf_pages = 0;
  uint64_t branch_keys = 0;
  uint64_t leaf_keys = 0;
  std::vector<uint32_t> pages;  // every page of the tree
};

class NsxTree {
 public:
  static constexpr int kMaxDepth = 48;

  struct Level {
    uint32_t page;
    int pos;
  };
  using Path = std::vector<Level>;

  NsxTree(NsxFile& file, uint32_t header_offset, uint32_t root, KeyType type, uint16_t key_length,
          std::shared_ptr<const Collation> collation);

  NsxFile& file() { return file_; }
  uint32_t header_offset() const { return header_offset_; }
  uint32_t root() const { return root_; }
  // After the file was re-read (another writer changed it).
  void Reload(uint32_t root) {
    root_ = root;
    ++changes_;
  }
  const KeyFormat& format() const { return format_; }
  const KeyOrder& order() const { return order_; }
  // Counts changes, so that cursors notice that their path may be stale.
  uint64_t changes() const { return changes_; }

  // Adds the entry; false when exactly this entry is already there.
  bool Insert(const uint8_t* key, uint32_t recno);
  // Removes the entry; false when it is not there.
  bool Remove(const uint8_t* key, uint32_t recno);
  // Whether any entry has this key.
  bool ContainsKey(const uint8_t* key);

  // Walks the whole tree and checks it: page types, order, depth, no page twice, no empty
  // leaf below the root, leaf encodings. Throws ErrorKind::Corrupt naming the offset.
  TreeStats Check();

  // ---- for the cursor ----
  // The key before the first entry of a leaf reached through path[0 .. levels): the branch
  // entry of the nearest level that did not take the leftmost child; nullptr if none.
  const uint8_t* PrevKey(const Path& path, size_t levels);
  // Decodes the leaf `page`, reached through `path` (which does not contain it yet).
  void DecodeLeafAt(const Path& path, uint32_t page, LeafEntries& out);
  // A tree page, checked to be a leaf or a branch with an admissible count.
  const uint8_t* TreePage(uint32_t page, uint64_t stored_at);
  // Guards against hostile files: refuses a path deeper than kMaxDepth or one that meets a
  // page twice.
  void CheckDescent(const Path& path, uint32_t page, uint64_t stored_at);

 private:
  enum class Found { No, InLeaf, InBranch };
  Found Locate(const uint8_t* key, uint64_t recno, Path& path);
  void DescendLeftmost(Path& path, uint32_t page, uint64_t stored_at);
  void StoreLeaf(const Path& path, const LeafEntries& entries);
  void InsertIntoParent(const Path& path, size_t level, const uint8_t* key, uint32_t recno,
                        uint32_t right);
  void RemoveEmptyChild(Path& path);
  void WriteBranchOrCollapse(const Path& path, const BranchEntries& entries);
  void SetRoot(uint32_t root);
  void InsertEntry(const uint8_t* key, uint32_t recno);

  void Walk(uint32_t page, uint64_t stored_at, int depth, const uint8_t* prev, bool is_root,
            TreeStats& stats, std::unordered_set<uint32_t>& seen, std::vector<uint8_t>& last,
            uint64_t& last_recno, bool& has_last, int& leaf_depth);

  NsxFile& file_;
  uint32_t header_offset_;
  uint32_t root_;
  KeyFormat format_;
  KeyOrder order_;
  uint64_t changes_ = 0;
  LeafEntries leaf_;
};

}  // namespace xbase
