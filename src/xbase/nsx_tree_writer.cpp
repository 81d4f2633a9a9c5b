#include "xbase/nsx_tree_writer.h"

#include <cstring>

#include "base/bytes.h"

namespace xbase {

namespace {

// Completed pages are written out (and dropped from the cache) after this many new pages.
constexpr uint64_t kWriteOutEvery = 1024;

}  // namespace

TreeWriter::TreeWriter(NsxFile& file, const KeyFormat& format, uint32_t max_recno)
    : file_(file),
      format_(format),
      width_(RecnoWidth(max_recno)),
      fan_(static_cast<size_t>(MaxBranchEntries(format.length)) + 1) {}

void TreeWriter::Add(const uint8_t* key, uint32_t recno) {
  const uint16_t k = format_.length;
  if (has_pending_ && current_.count == 0) {
    // An entry after the separator: the leaf before it stays as it is.
    const uint32_t page = file_.AllocatePage();
    WriteLeaf(pending_, false, page);
    has_pending_ = false;
    AddChild(0, page, &separator_);
  }
  uint8_t entry[kMaxLeafEntry];
  const size_t size =
      EncodeLeafEntry(key, recno, has_last_ ? last_key_.data() : nullptr, format_, width_, entry);
  if (current_.used + size <= kPageSize) {
    std::memcpy(current_.bytes.data() + current_.used, entry, size);
    current_.last_at = current_.used;
    current_.used += size;
    ++current_.count;
  } else {
    // The leaf is complete; this entry is its separator and the next leaf starts after it.
    std::swap(pending_, current_);
    pending_.last.key.swap(last_key_);
    pending_.last.recno = last_recno_;
    current_.used = 6;
    current_.count = 0;
    has_pending_ = true;
    separator_.key.assign(key, key + k);
    separator_.recno = recno;
  }
  last_key_.assign(key, key + k);
  last_recno_ = recno;
  has_last_ = true;
  ++count_;
}

uint32_t TreeWriter::Finish() {
  if (count_ == 0) {
    const uint32_t page = file_.AllocatePage();
    EncodeEmptyLeaf(true, file_.MutablePage(page));
    return page;
  }
  if (has_pending_ && current_.count == 0) {
    // The last leaf would stay empty: its separator moves down, the entry before it moves up.
    Entry moved = pending_.last;
    pending_.used = pending_.last_at;
    --pending_.count;
    current_.last_at = current_.used;
    current_.used += EncodeLeafEntry(separator_.key.data(), separator_.recno, moved.key.data(),
                                     format_, width_, current_.bytes.data() + current_.used);
    ++current_.count;
    separator_ = std::move(moved);
  }
  if (has_pending_) {
    const uint32_t page = file_.AllocatePage();
    WriteLeaf(pending_, false, page);
    has_pending_ = false;
    AddChild(0, page, &separator_);
  }
  const bool leaf_is_root = !leaf_written_;
  const uint32_t leaf = file_.AllocatePage();
  WriteLeaf(current_, leaf_is_root, leaf);
  if (leaf_is_root) return leaf;
  AddChild(0, leaf, nullptr);
  for (size_t level = 0;; ++level) {
    Branch& b = levels_[level];
    const bool root = completed_[level] == 0;
    const uint32_t page = file_.AllocatePage();
    EncodeBranch(b.entries, 0, b.entries.size(), b.leftmost, root, file_.MutablePage(page));
    if (root) return page;
    AddChild(level + 1, page, nullptr);
  }
}

// The page of a leaf: type, record-number width, entry count, end of the used area, the
// entries, zeros behind them.
void TreeWriter::WriteLeaf(const Leaf& leaf, bool root, uint32_t page) {
  uint8_t* p = file_.MutablePage(page);
  p[0] = root ? kLeafRootPage : kLeafPage;
  p[1] = static_cast<uint8_t>(width_);
  base::WriteLe16(p + 2, static_cast<uint16_t>(leaf.count));
  base::WriteLe16(p + 4, static_cast<uint16_t>(leaf.used));
  std::memcpy(p + 6, leaf.bytes.data() + 6, leaf.used - 6);
  std::memset(p + leaf.used, 0, kPageSize - leaf.used);
  leaf_written_ = true;
  WriteOutNow();
}

void TreeWriter::AddChild(size_t level, uint32_t page, const Entry* separator) {
  if (level == levels_.size()) {
    levels_.emplace_back();
    levels_.back().entries.key_length = format_.length;
    completed_.push_back(0);
  }
  Branch& b = levels_[level];
  if (b.children == 0) {
    b.leftmost = page;
  } else {
    b.entries.Insert(b.entries.size(), page, b.after.key.data(), b.after.recno);
  }
  ++b.children;
  if (separator == nullptr) return;
  b.after = *separator;
  if (b.children < fan_) return;
  // Full, and more entries follow: it is complete and not the root.
  const uint32_t branch = file_.AllocatePage();
  EncodeBranch(b.entries, 0, b.entries.size(), b.leftmost, false, file_.MutablePage(branch));
  ++completed_[level];
  const Entry up = std::move(b.after);
  b.entries.children.clear();
  b.entries.recnos.clear();
  b.entries.keys.clear();
  b.children = 0;
  AddChild(level + 1, branch, &up);
}

void TreeWriter::WriteOutNow() {
  if (++pages_written_ % kWriteOutEvery == 0) file_.WriteOut();
}

}  // namespace xbase
