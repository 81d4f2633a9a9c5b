/*
 * Steps through the entries of a tag tree in either direction and finds entries by key. The public
 * moves let the file trim its cache, then map tag order onto moves in ascending order, swapped for
 * a descending tag. path_ holds the pages from the root to the current entry with a position in
 * each, leaf_ the decoded leaf, and key_ and recno_ a copy of the entry. With that copy Resync
 * finds the place again after the tree has changed. Branch pages carry entries too, so a walk
 * alternates between going down into a subtree and coming up to a branch entry.
 */
#include "xbase/nsx_cursor.h"

#include <cstring>

namespace xbase {

// tree_ refers into *owner_, so owner_ has to stay declared before it; it also keeps the tree
// alive as long as the cursor.
NsxCursor::NsxCursor(std::shared_ptr<NsxTree> tree, bool descending)
    : owner_(std::move(tree)),
      tree_(*owner_),
      descending_(descending),
      leaf_(tree_.format().length),
      key_(tree_.format().length) {}

// ---- tag order ----

bool NsxCursor::First() {
  // Trimming may drop every cached page, so it has to happen before a move takes pointers into
  // pages.
  tree_.file().TrimCache();
  return descending_ ? MoveLast() : MoveFirst();
}

bool NsxCursor::Last() {
  tree_.file().TrimCache();
  return descending_ ? MoveFirst() : MoveLast();
}

bool NsxCursor::Next() {
  if (!valid_) return false;
  tree_.file().TrimCache();
  return descending_ ? StepDown() : StepUp();
}

bool NsxCursor::Prev() {
  if (!valid_) return false;
  tree_.file().TrimCache();
  return descending_ ? StepUp() : StepDown();
}

// With entries 10, 20, 30 and the cursor on a removed 20, Resync lands on 30. That is already the
// answer; another step would skip it.
bool NsxCursor::StepUp() {
  if (!Resync()) return valid_;  // already on the entry after the removed one, or at the end
  Turn(+1);
  return MoveNext();
}

// Unlike StepUp, this steps in both cases: whether 20 still exists or Resync landed on 30, the
// entry before is the one wanted.
bool NsxCursor::StepDown() {
  Resync();
  if (!valid_) return MoveLast();  // nothing at or after the old entry is left
  Turn(-1);
  return MovePrev();
}

void NsxCursor::Turn(int direction) {
  // A walk in one direction enters every page at most once; count afresh on every turn.
  if (direction != direction_) visits_ = 0;
  direction_ = direction;
}

// For a descending tag, 2^32 lies above every record number, so LowerBound passes all entries with
// the key and one step back gives the highest of them. With (A,1), (A,2), (B,1), seeking A lands
// on (B,1) and steps back to (A,2).
bool NsxCursor::Seek(const uint8_t* key) {
  tree_.file().TrimCache();
  const uint16_t k = tree_.format().length;
  if (!descending_) {
    LowerBound(key, 0);
  } else if (!LowerBound(key, uint64_t{1} << 32)) {
    MoveLast();
  } else {
    MovePrev();
  }
  return valid_ && std::memcmp(key_.data(), key, k) == 0;
}

bool NsxCursor::SeekEntry(const uint8_t* key, uint32_t recno) {
  tree_.file().TrimCache();
  if (!descending_) {
    LowerBound(key, recno);
  } else if (!LowerBound(key, uint64_t{recno} + 1)) {
    MoveLast();  // every entry comes before the place: the highest one follows it
  } else {
    MovePrev();  // the last entry up to (key, recno)
  }
  return valid_ && recno_ == recno && std::memcmp(key_.data(), key, key_.size()) == 0;
}

// ---- ascending moves ----

void NsxCursor::Restart() {
  path_.clear();
  visits_ = 0;
  direction_ = 0;
  seen_changes_ = tree_.changes();
}

// stored_at is the file offset of the reference that led to the page, so an error can name where
// the bad reference stands.
void NsxCursor::EnterPage(uint32_t page, uint64_t stored_at) {
  tree_.CheckDescent(path_, page, stored_at);
  if (++visits_ > tree_.file().page_count()) {
    tree_.file().Corrupt(stored_at, "Seiten werden mehrfach durchlaufen (Ring im Baum)");
  }
}

// Needs leaf_ to hold the page on top of path_. The key is copied, so it outlives the decoded leaf
// and the cached page.
bool NsxCursor::SetFromLeaf() {
  const size_t pos = static_cast<size_t>(path_.back().pos);
  std::memcpy(key_.data(), leaf_.key(pos), key_.size());
  recno_ = leaf_.recno(pos);
  on_leaf_ = true;
  valid_ = true;
  return true;
}

bool NsxCursor::SetFromBranch() {
  const NsxTree::Level& l = path_.back();
  // The path does not keep where the reference to a page stood, so the page's own offset serves as
  // the error position.
  const BranchView v(tree_.TreePage(l.page, l.page), tree_.format().length);
  std::memcpy(key_.data(), v.key(l.pos), key_.size());
  recno_ = v.recno(l.pos);
  on_leaf_ = false;
  valid_ = true;
  return true;
}

// key_ and recno_ keep their old values here, so they mean nothing unless Valid() is true.
bool NsxCursor::Stop() {
  path_.clear();
  valid_ = false;
  on_leaf_ = false;
  return false;
}

// Goes down to the leftmost leaf below `page`; true when that leaf has an entry.
bool NsxCursor::DescendLeftmost(uint32_t page, uint64_t stored_at) {
  for (;;) {
    EnterPage(page, stored_at);
    const uint8_t* p = tree_.TreePage(page, stored_at);
    if (IsLeafType(p[0])) {
      tree_.DecodeLeafAt(path_, page, leaf_);
      path_.push_back({page, 0});
      on_leaf_ = true;
      return !leaf_.empty();
    }
    // Position -1 stands for the leftmost child, so AscendNext moves on to entry 0.
    path_.push_back({page, -1});
    stored_at = page + 4;
    page = BranchView(p, tree_.format().length).leftmost();
  }
}

bool NsxCursor::DescendRightmost(uint32_t page, uint64_t stored_at) {
  const uint16_t k = tree_.format().length;
  for (;;) {
    EnterPage(page, stored_at);
    const uint8_t* p = tree_.TreePage(page, stored_at);
    if (IsLeafType(p[0])) {
      tree_.DecodeLeafAt(path_, page, leaf_);
      path_.push_back({page, static_cast<int>(leaf_.size()) - 1});
      on_leaf_ = true;
      return !leaf_.empty();
    }
    const BranchView v(p, k);
    // A branch without entries gives -1, which again selects its leftmost child.
    const int last = static_cast<int>(v.count()) - 1;
    path_.push_back({page, last});
    stored_at = page + BranchView::ChildOffset(last, k);
    page = v.child(last);
  }
}

// From the end of a leaf (or an empty subtree) up to the next branch entry.
bool NsxCursor::AscendNext() {
  path_.pop_back();
  while (!path_.empty()) {
    NsxTree::Level& l = path_.back();
    const BranchView v(tree_.TreePage(l.page, l.page), tree_.format().length);
    // pos names the entry whose right-hand child was followed, so the next entry in order is pos +
    // 1.
    if (l.pos + 1 < static_cast<int>(v.count())) {
      ++l.pos;
      return SetFromBranch();
    }
    path_.pop_back();
  }
  return Stop();
}

bool NsxCursor::AscendPrev() {
  path_.pop_back();
  while (!path_.empty()) {
    const NsxTree::Level& l = path_.back();
    // Entry pos comes directly before the subtree just left. At -1 that was the leftmost child,
    // and the search goes on one level up.
    if (l.pos >= 0) return SetFromBranch();
    path_.pop_back();
  }
  return Stop();
}

bool NsxCursor::MoveFirst() {
  Restart();
  if (DescendLeftmost(tree_.root(), tree_.header_offset() + 2)) return SetFromLeaf();
  return AscendNext();
}

bool NsxCursor::MoveLast() {
  Restart();
  if (DescendRightmost(tree_.root(), tree_.header_offset() + 2)) return SetFromLeaf();
  return AscendPrev();
}

bool NsxCursor::MoveNext() {
  if (on_leaf_) {
    NsxTree::Level& l = path_.back();
    if (static_cast<size_t>(l.pos) + 1 < leaf_.size()) {
      ++l.pos;
      return SetFromLeaf();
    }
    return AscendNext();
  }
  // On a branch entry: the next entry is the first of the subtree after it.
  const NsxTree::Level l = path_.back();
  // l is a copy because the descent appends to path_, which may move its elements. The position
  // stays, as it already names the child being entered.
  const uint16_t k = tree_.format().length;
  const BranchView v(tree_.TreePage(l.page, l.page), k);
  if (DescendLeftmost(v.child(l.pos), l.page + BranchView::ChildOffset(l.pos, k))) {
    return SetFromLeaf();
  }
  return AscendNext();
}

bool NsxCursor::MovePrev() {
  if (on_leaf_) {
    NsxTree::Level& l = path_.back();
    if (l.pos > 0) {
      --l.pos;
      return SetFromLeaf();
    }
    return AscendPrev();
  }
  // On branch entry i: the previous entry is the last of the subtree before it.
  NsxTree::Level& l = path_.back();
  const uint16_t k = tree_.format().length;
  const int before = l.pos - 1;
  // Set before the descent so that AscendPrev later finds entry i - 1 here. From entry 0 it
  // becomes -1, the leftmost child.
  l.pos = before;
  const uint32_t page = l.page;
  const BranchView v(tree_.TreePage(page, page), k);
  if (DescendRightmost(v.child(before), page + BranchView::ChildOffset(before, k))) {
    return SetFromLeaf();
  }
  return AscendPrev();
}

bool NsxCursor::LowerBound(const uint8_t* key, uint64_t recno) {
  Restart();
  const KeyOrder& order = tree_.order();
  const uint16_t k = tree_.format().length;
  uint32_t page = tree_.root();
  uint64_t stored_at = tree_.header_offset() + 2;
  for (;;) {
    EnterPage(page, stored_at);
    const uint8_t* p = tree_.TreePage(page, stored_at);
    if (IsLeafType(p[0])) {
      tree_.DecodeLeafAt(path_, page, leaf_);
      size_t lo = 0, hi = leaf_.size();
      while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (order.Entries(leaf_.key(mid), leaf_.recno(mid), key, recno) < 0) {
          lo = mid + 1;
        } else {
          hi = mid;
        }
      }
      path_.push_back({page, static_cast<int>(lo)});
      on_leaf_ = true;
      if (lo < leaf_.size()) return SetFromLeaf();
      return AscendNext();
    }
    const BranchView v(p, k);
    int lo = 0, hi = v.count();
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (order.Entries(v.key(mid), v.recno(mid), key, recno) < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    // If the match is not exact, the answer lies in the child before entry lo or is entry lo
    // itself. With entries 10 and 20 and a search for 15, the path takes the child after 10; if
    // that subtree has nothing from 15 on, AscendNext comes up to 20.
    if (lo < v.count() && order.Entries(v.key(lo), v.recno(lo), key, recno) == 0) {
      path_.push_back({page, lo});
      return SetFromBranch();
    }
    path_.push_back({page, lo - 1});
    stored_at = page + BranchView::ChildOffset(lo - 1, k);
    page = v.child(lo - 1);
  }
}

bool NsxCursor::Resync() {
  if (seen_changes_ == tree_.changes()) return true;
  // LowerBound overwrites key_ and recno_, so the old entry is copied first for both the search
  // and the comparison.
  const std::vector<uint8_t> key = key_;
  const uint32_t recno = recno_;
  LowerBound(key.data(), recno);
  return valid_ && recno_ == recno && std::memcmp(key_.data(), key.data(), key.size()) == 0;
}

}  // namespace xbase
