/*
 * Searches, changes and checks the tree of one tag, working on pages that the NsxFile hands out by
 * offset. A change starts with Locate, which records the path from the root and leaves the decoded
 * leaf in the shared member leaf_; the edited leaf then goes back through StoreLeaf. From there
 * splits climb the path through InsertIntoParent, while emptied pages climb it through
 * RemoveEmptyChild. Leaves are encoded against the branch key before them, so a branch has to be
 * rewritten before the leaf that depends on it is stored. Check walks the tree separately, with
 * its own state and without touching leaf_.
 */
#include "xbase/nsx_tree.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "xbase/error.h"

namespace xbase {

namespace {

constexpr size_t kSplitOffset = 592;  // a full leaf is cut at the first entry from here on

// Position of the first entry >= (key, recno) in a decoded leaf.
size_t LowerBound(const LeafEntries& leaf, const KeyOrder& order, const uint8_t* key,
                  uint64_t recno) {
  // Entries before lo are smaller than the target and entries from hi on are not. If all are
  // smaller, the result is leaf.size(), the position for appending.
  size_t lo = 0, hi = leaf.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (order.Entries(leaf.key(mid), leaf.recno(mid), key, recno) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace

// ---- KeyOrder ----

KeyOrder::KeyOrder(uint16_t key_length, KeyType type, std::shared_ptr<const Collation> collation)
    : k_(key_length),
      weighted_(type == KeyType::Character && collation && !collation->byte_order()),
      collation_(std::move(collation)) {}

int KeyOrder::Bytes(const uint8_t* a, const uint8_t* b) const {
  const int c = std::memcmp(a, b, k_);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- NsxTree ----

NsxTree::NsxTree(NsxFile& file, uint32_t header_offset, uint32_t root, KeyType type,
                 uint16_t key_length, std::shared_ptr<const Collation> collation)
    : file_(file),
      header_offset_(header_offset),
      root_(root),
      format_{key_length, TrailingByte(type)},
      order_(key_length, type, std::move(collation)),
      leaf_(key_length) {}

// stored_at is the file offset of the pointer that led here, for error reports. Faults found
// inside the page carry an offset relative to it, so the page's own offset is added.
const uint8_t* NsxTree::TreePage(uint32_t page, uint64_t stored_at) {
  const uint8_t* p = file_.Page(page, stored_at);
  if (IsLeafType(p[0])) return p;
  if (!IsBranchType(p[0])) file_.Corrupt(page, "unbekannter Seitentyp");
  try {
    CheckBranch(p, format_.length);
  } catch (const PageFault& f) {
    file_.Corrupt(page + f.offset, f.what);
  }
  return p;
}

void NsxTree::CheckDescent(const Path& path, uint32_t page, uint64_t stored_at) {
  // Runs before the page joins the path, so a path holds at most kMaxDepth levels.
  if (path.size() >= static_cast<size_t>(kMaxDepth)) {
    file_.Corrupt(stored_at, "der Baum ist zu tief (Ring von Seitenverweisen)");
  }
  for (const Level& l : path) {
    if (l.page == page) file_.Corrupt(stored_at, "Ring von Seitenverweisen");
  }
}

const uint8_t* NsxTree::PrevKey(const Path& path, size_t levels) {
  // Entry i stands directly before child i, so a position >= 0 names the key wanted. A level at -1
  // has nothing to the left in its page, and the search goes one level up: for positions 2, -1 the
  // result is key 2 of the upper page.
  for (size_t i = levels; i-- > 0;) {
    if (path[i].pos >= 0) {
      const uint8_t* p = file_.Page(path[i].page, path[i].page);
      return BranchView(p, format_.length).key(path[i].pos);
    }
  }
  return nullptr;
}

void NsxTree::DecodeLeafAt(const Path& path, uint32_t page, LeafEntries& out) {
  uint8_t prev[256];
  const uint8_t* p = PrevKey(path, path.size());
  // Copied because the pointer leads into a branch page, and another page is requested before the
  // key is used.
  if (p != nullptr) std::memcpy(prev, p, format_.length);
  try {
    DecodeLeaf(file_.Page(page, page), format_, p != nullptr ? prev : nullptr, out);
  } catch (const PageFault& f) {
    file_.Corrupt(page + f.offset, f.what);
  }
}

// On No, path ends at the leaf with the position where the entry belongs, and leaf_ holds that
// leaf; Insert relies on both. On InBranch the path ends at the branch and leaf_ is not refreshed.
NsxTree::Found NsxTree::Locate(const uint8_t* key, uint64_t recno, Path& path) {
  path.clear();
  uint32_t page = root_;
  uint64_t stored_at = header_offset_ + 2;
  for (;;) {
    CheckDescent(path, page, stored_at);
    const uint8_t* p = TreePage(page, stored_at);
    if (IsLeafType(p[0])) {
      DecodeLeafAt(path, page, leaf_);
      const size_t pos = LowerBound(leaf_, order_, key, recno);
      path.push_back({page, static_cast<int>(pos)});
      const bool hit =
          pos < leaf_.size() && order_.Entries(leaf_.key(pos), leaf_.recno(pos), key, recno) == 0;
      return hit ? Found::InLeaf : Found::No;
    }
    const BranchView v(p, format_.length);
    int lo = 0, hi = v.count();
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (order_.Entries(v.key(mid), v.recno(mid), key, recno) < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (lo < v.count() && order_.Entries(v.key(lo), v.recno(lo), key, recno) == 0) {
      path.push_back({page, lo});
      return Found::InBranch;
    }
    // The target lies before entry lo, hence in the child of entry lo - 1. With keys 10, 20, 30
    // and target 25, lo is 2 and child 1 is taken; for target 5, lo is 0 and -1 selects the
    // leftmost child.
    path.push_back({page, lo - 1});
    stored_at = page + BranchView::ChildOffset(lo - 1, format_.length);
    page = v.child(lo - 1);
  }
}

// Extends the path rather than starting a new one. The last level must already point at the child
// being entered, because decoding the leaf takes its previous key from the path. Afterwards leaf_
// holds the leaf reached.
void NsxTree::DescendLeftmost(Path& path, uint32_t page, uint64_t stored_at) {
  for (;;) {
    CheckDescent(path, page, stored_at);
    const uint8_t* p = TreePage(page, stored_at);
    if (IsLeafType(p[0])) {
      DecodeLeafAt(path, page, leaf_);
      path.push_back({page, 0});
      return;
    }
    path.push_back({page, -1});
    stored_at = page + 4;
    page = BranchView(p, format_.length).leftmost();
  }
}

void NsxTree::SetRoot(uint32_t root) {
  root_ = root;
  file_.SetRoot(header_offset_, root);
}

bool NsxTree::Insert(const uint8_t* key, uint32_t recno) {
  Path path;
  if (Locate(key, recno, path) != Found::No) return false;
  leaf_.Insert(static_cast<size_t>(path.back().pos), key, recno);
  StoreLeaf(path, leaf_);
  ++changes_;
  return true;
}

// Puts a separator back during a removal. It does not raise changes_, since Remove counts the
// whole operation once, and finding the entry already present means the tree is damaged.
void NsxTree::InsertEntry(const uint8_t* key, uint32_t recno) {
  Path path;
  if (Locate(key, recno, path) != Found::No) {
    file_.Corrupt(path.back().page, "Eintrag doppelt im Baum");
  }
  leaf_.Insert(static_cast<size_t>(path.back().pos), key, recno);
  StoreLeaf(path, leaf_);
}

bool NsxTree::ContainsKey(const uint8_t* key) {
  Path path;
  // Record number 0 is the lowest possible, so the search stops in front of the key's entries, or
  // hits directly if an entry has number 0.
  if (Locate(key, 0, path) != Found::No) return true;
  // The first entry >= (key, 0) is the next one in this leaf or, past the leaf's end, the
  // entry after the child taken at the nearest ancestor that has one.
  const size_t pos = static_cast<size_t>(path.back().pos);
  if (pos < leaf_.size()) return order_.Keys(leaf_.key(pos), key) == 0;
  // Starts at the leaf's parent: the decrement in the condition turns a path of 3 levels into
  // levels 1 and 0.
  for (size_t level = path.size() - 1; level-- > 0;) {
    const BranchView v(TreePage(path[level].page, path[level].page), format_.length);
    const int next = path[level].pos + 1;
    if (next < static_cast<int>(v.count())) return order_.Keys(v.key(next), key) == 0;
  }
  return false;
}

// Writes the new contents of the leaf at the end of path, splitting it if they no longer fit. The
// branches on the path must already have their final contents, as the previous key is read from
// them.
void NsxTree::StoreLeaf(const Path& path, const LeafEntries& entries) {
  const uint32_t page = path.back().page;
  const bool root = path.size() == 1;
  uint8_t prev_copy[256];
  // The last level is left out because its position counts leaf entries, not children.
  const uint8_t* prev = PrevKey(path, path.size() - 1);
  if (prev != nullptr) {
    std::memcpy(prev_copy, prev, format_.length);
    prev = prev_copy;
  }
  uint8_t buf[kPageSize];
  const size_t n = entries.size();
  if (EncodeLeaf(entries, 0, n, prev, root, format_, buf)) {
    std::memcpy(file_.MutablePage(page), buf, kPageSize);
    return;
  }
  // A split needs one entry for each half and one to move up.
  if (n < 3) file_.Corrupt(page, "Blattseite lässt sich nicht teilen");
  // Split: entries [0, s) stay, entry s moves up, entries after it go to a new leaf. The cut
  // is at the first entry starting at or after kSplitOffset, if both halves then fit.
  int width = 2;
  // A page uses a single width for its record numbers, so the largest number determines the size
  // of every entry.
  for (size_t i = 0; i < n; ++i) width = std::max(width, RecnoWidth(entries.recno(i)));
  // Applies if no entry starts at or after the cut offset; it leaves one entry for the right half.
  // Offsets start at 6, behind the page header.
  size_t policy = n - 2;
  size_t offset = 6;
  for (size_t i = 0; i < n; ++i) {
    if (offset >= kSplitOffset) {
      policy = i;
      break;
    }
    offset += LeafEntrySize(entries.key(i), i == 0 ? prev : entries.key(i - 1), format_, width);
  }
  policy = std::clamp<size_t>(policy, 1, n - 2);
  uint8_t left[kPageSize];
  uint8_t right[kPageSize];
  auto fits = [&](size_t s) {
    // The separator is the key before the right half, so the right leaf is encoded against it.
    return EncodeLeaf(entries, 0, s, prev, false, format_, left) &&
           EncodeLeaf(entries, s + 1, n, entries.key(s), false, format_, right);
  };
  size_t s = policy;
  // If the preferred cut fails, the first workable one from the left is taken. Each call of fits
  // overwrites left and right, so after the loop they hold the accepted cut.
  if (!fits(s)) {
    for (s = 1; s + 1 < n && !fits(s); ++s) {
    }
    if (s + 1 >= n) file_.Corrupt(page, "Blattseite lässt sich nicht teilen");
  }
  // The left half keeps the old page, so the parent's pointer to it stays valid and only the right
  // half needs a new entry.
  std::memcpy(file_.MutablePage(page), left, kPageSize);
  const uint32_t right_page = file_.AllocatePage();
  std::memcpy(file_.MutablePage(right_page), right, kPageSize);
  InsertIntoParent(path, path.size() - 1, entries.key(s), entries.recno(s), right_page);
}

// level is the index in path of the page that was split, and right is the new page beside it. The
// given entry goes between the two.
void NsxTree::InsertIntoParent(const Path& path, size_t level, const uint8_t* key, uint32_t recno,
                               uint32_t right) {
  if (level == 0) {  // the root split: a new root above it
    const uint32_t old_root = path[0].page;
    // Bit 0 of the type byte marks the root, which this page no longer is.
    file_.MutablePage(old_root)[0] &= static_cast<uint8_t>(~0x01);
    const uint32_t new_root = file_.AllocatePage();
    BranchEntries e;
    e.key_length = format_.length;
    e.Insert(0, right, key, recno);
    EncodeBranch(e, 0, 1, old_root, true, file_.MutablePage(new_root));
    SetRoot(new_root);
    return;
  }
  const Level& parent = path[level - 1];
  BranchEntries e = DecodeBranch(TreePage(parent.page, parent.page), format_.length);
  // The new entry goes directly behind the child that split: index 0 if that was the leftmost
  // child (-1), index 3 if it was child 2.
  e.Insert(static_cast<size_t>(parent.pos + 1), right, key, recno);
  const bool root = level - 1 == 0;
  if (e.size() <= MaxBranchEntries(format_.length)) {
    EncodeBranch(e, 0, e.size(), e.leftmost, root, file_.MutablePage(parent.page));
    return;
  }
  // The middle entry moves up and its child becomes the leftmost child of the right page. Of 5
  // entries, 0 and 1 stay, 2 moves up, and 3 and 4 go right.
  const size_t mid = e.size() / 2;
  const uint32_t right_page = file_.AllocatePage();
  EncodeBranch(e, mid + 1, e.size(), e.children[mid], false, file_.MutablePage(right_page));
  EncodeBranch(e, 0, mid, e.leftmost, false, file_.MutablePage(parent.page));
  InsertIntoParent(path, level - 1, e.key(mid), e.recnos[mid], right_page);
}

bool NsxTree::Remove(const uint8_t* key, uint32_t recno) {
  Path path;
  const Found found = Locate(key, recno, path);
  if (found == Found::No) return false;
  if (found == Found::InLeaf) {
    leaf_.Erase(static_cast<size_t>(path.back().pos));
    if (leaf_.empty() && path.size() > 1) {
      file_.FreePage(path.back().page);
      // Without the leaf, the path ends at the parent, whose position names the freed child, as
      // RemoveEmptyChild expects.
      path.pop_back();
      RemoveEmptyChild(path);
    } else {
      StoreLeaf(path, leaf_);
    }
    ++changes_;
    return true;
  }
  // In a branch: the successor (first entry of the subtree after it) takes its place.
  const Level branch = path.back();
  const uint32_t child =
      BranchView(TreePage(branch.page, branch.page), format_.length).child(branch.pos);
  DescendLeftmost(path, child, branch.page + BranchView::ChildOffset(branch.pos, format_.length));
  if (leaf_.empty()) file_.Corrupt(path.back().page, "leere Blattseite im Baum");
  // Entries start at byte 8 and take 8 bytes plus the key. With key length 10, entry 2 starts at
  // 44, its record number at 48 and its key at 52. The first four bytes are left alone, so the
  // entry keeps its child.
  uint8_t* bp =
      file_.MutablePage(branch.page) + 8 + static_cast<size_t>(branch.pos) * (8 + format_.length);
  base::WriteLe32(bp + 4, leaf_.recno(0));
  std::memcpy(bp + 8, leaf_.key(0), format_.length);
  // The successor now lives in the branch and must leave the leaf. StoreLeaf runs after the branch
  // update because the leaf is encoded against the new branch key.
  leaf_.Erase(0);
  if (leaf_.empty()) {
    file_.FreePage(path.back().page);
    path.pop_back();
    RemoveEmptyChild(path);
  } else {
    StoreLeaf(path, leaf_);
  }
  ++changes_;
  return true;
}

// After a collapse, path still names the freed page. The caller continues through InsertEntry,
// which searches again from the new root.
void NsxTree::WriteBranchOrCollapse(const Path& path, const BranchEntries& e) {
  const uint32_t page = path.back().page;
  const bool root = path.size() == 1;
  if (root && e.size() == 0) {  // a root without entries gives way to its only child
    file_.FreePage(page);
    file_.MutablePage(e.leftmost)[0] |= 0x01;
    SetRoot(e.leftmost);
    return;
  }
  EncodeBranch(e, 0, e.size(), e.leftmost, root, file_.MutablePage(page));
}

// path.back() is a branch whose child at path.back().pos became empty and was freed.
void NsxTree::RemoveEmptyChild(Path& path) {
  const Level parent = path.back();
  BranchEntries e = DecodeBranch(TreePage(parent.page, parent.page), format_.length);
  const bool root = path.size() == 1;
  if (e.size() == 0) {  // the branch held only that child: it is empty too
    if (root) {
      // The root page is reused as an empty leaf, so the root offset in the header stays valid.
      EncodeEmptyLeaf(true, file_.MutablePage(parent.page));
      return;
    }
    file_.FreePage(parent.page);
    path.pop_back();
    RemoveEmptyChild(path);
    return;
  }
  const uint16_t k = format_.length;
  if (parent.pos >= 0) {
    // Drop the entry whose child went away; its key goes back into the tree (it lands at the
    // end of the subtree before it).
    const size_t c = static_cast<size_t>(parent.pos);
    std::vector<uint8_t> key(e.key(c), e.key(c) + k);
    const uint32_t recno = e.recnos[c];
    e.Erase(c);
    // The branch must be written first, because InsertEntry searches the stored tree. Leaves
    // encoded against the dropped entry were in the subtree that is gone, so the others keep their
    // encoding.
    WriteBranchOrCollapse(path, e);
    InsertEntry(key.data(), recno);
    return;
  }
  // The leftmost child went away: entry 0 moves down to the front of its own child subtree,
  // whose child pointer becomes the leftmost one. That subtree's first leaf changes its
  // previous key, so it is decoded under the old structure and stored under the new one.
  std::vector<uint8_t> key(e.key(0), e.key(0) + k);
  const uint32_t recno = e.recnos[0];
  const uint32_t first_child = e.children[0];
  const size_t base = path.size();
  // Position 0 makes the descent decode the leaf against entry 0, the key it was encoded with.
  path.back().pos = 0;
  DescendLeftmost(path, first_child, parent.page + BranchView::ChildOffset(0, k));
  LeafEntries leaf = leaf_;
  leaf.Insert(0, key.data(), recno);
  e.leftmost = first_child;
  e.Erase(0);
  // From here the path describes the new structure: this level no longer supplies a previous key,
  // so StoreLeaf looks further up or finds none.
  path[base - 1].pos = -1;
  if (root && e.size() == 0) {
    file_.FreePage(parent.page);
    file_.MutablePage(first_child)[0] |= 0x01;
    SetRoot(first_child);
    // The path must begin at the new root, since StoreLeaf and InsertIntoParent recognise the root
    // by its place in the path.
    path.erase(path.begin());
  } else {
    EncodeBranch(e, 0, e.size(), e.leftmost, root, file_.MutablePage(parent.page));
  }
  StoreLeaf(path, leaf);
}

// ---- check ----

TreeStats NsxTree::Check() {
  TreeStats stats;
  std::unordered_set<uint32_t> seen;
  std::vector<uint8_t> last(format_.length);
  uint64_t last_recno = 0;
  bool has_last = false;
  int leaf_depth = -1;
  // Depth counts from 1, so a tree with a single root leaf reports one level. Every descent ends
  // in a leaf or throws, so leaf_depth is set when the walk returns.
  Walk(root_, header_offset_ + 2, 1, nullptr, true, stats, seen, last, last_recno, has_last,
       leaf_depth);
  stats.levels = static_cast<uint32_t>(leaf_depth);
  return stats;
}

void NsxTree::Walk(uint32_t page, uint64_t stored_at, int depth, const uint8_t* prev, bool is_root,
                   TreeStats& stats, std::unordered_set<uint32_t>& seen, std::vector<uint8_t>& last,
                   uint64_t& last_recno, bool& has_last, int& leaf_depth) {
  if (depth > kMaxDepth) file_.Corrupt(stored_at, "der Baum ist zu tief");
  // The set covers the whole tree, so it also finds a page shared by two parents, which a check
  // along one path would miss.
  if (!seen.insert(page).second) file_.Corrupt(stored_at, "Seite mehrfach im Baum");
  stats.pages.push_back(page);
  const uint16_t k = format_.length;
  // Receives the entries of all pages in tree order. The last entry is shared by the whole
  // recursion, so the comparison also holds across page borders, and an equal entry is refused
  // too.
  auto emit = [&](const uint8_t* key, uint32_t recno, uint32_t where) {
    if (has_last && order_.Entries(last.data(), last_recno, key, recno) >= 0) {
      file_.Corrupt(where, "Schlüssel nicht in aufsteigender Ordnung");
    }
    std::memcpy(last.data(), key, k);
    last_recno = recno;
    has_last = true;
  };
  uint8_t copy[kPageSize];
  // The walk requests other pages while it is still reading this one, and it passes keys from the
  // copy down as previous keys.
  std::memcpy(copy, TreePage(page, stored_at), kPageSize);
  if (IsLeafType(copy[0])) {
    LeafEntries entries(k);
    try {
      DecodeLeaf(copy, format_, prev, entries);
    } catch (const PageFault& f) {
      file_.Corrupt(page + f.offset, f.what);
    }
    if (entries.empty() && !is_root) file_.Corrupt(page, "leere Blattseite im Baum");
    if (leaf_depth < 0) leaf_depth = depth;
    if (leaf_depth != depth) file_.Corrupt(page, "Blattseiten in verschiedener Tiefe");
    for (size_t i = 0; i < entries.size(); ++i) emit(entries.key(i), entries.recno(i), page);
    ++stats.leaf_pages;
    stats.leaf_keys += entries.size();
    return;
  }
  const BranchView v(copy, k);
  ++stats.branch_pages;
  stats.branch_keys += v.count();
  // Nothing in this page precedes the leftmost child, so it inherits the previous key from above.
  Walk(v.leftmost(), page + 4, depth + 1, prev, false, stats, seen, last, last_recno, has_last,
       leaf_depth);
  for (int i = 0; i < v.count(); ++i) {
    // Entry i comes after everything in the child before it and ahead of its own child, for which
    // it is the previous key.
    emit(v.key(i), v.recno(i), page + BranchView::ChildOffset(i, k));
    Walk(v.child(i), page + BranchView::ChildOffset(i, k), depth + 1, v.key(i), false, stats, seen,
         last, last_recno, has_last, leaf_depth);
  }
}

}  // namespace xbase
