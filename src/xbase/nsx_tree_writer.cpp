#include "xbase/nsx_tree_writer.h"

namespace xbase {

namespace {

// Completed pages are written out (and dropped from the cache) after this many new pages.
constexpr uint64_t kWriteOutEvery = 1024;

}  // namespace

TreeWriter::TreeWriter(NsxFile& file, const KeyFormat& format, uint32_t max_recno)
    : file_(file),
      format_(format),
      width_(RecnoWidth(max_recno)),
      fan_(static_cast<size_t>(MaxBranchEntries(format.length)) + 1),
      current_(format.length),
      pending_(format.length) {}

void TreeWriter::Add(const uint8_t* key, uint32_t recno) {
  const uint16_t k = format_.length;
  if (has_pending_ && current_.empty()) {
    // An entry after the separator: the leaf before it stays as it is.
    const uint32_t page = file_.AllocatePage();
    WriteLeaf(pending_, pending_has_prev_ ? pending_prev_.data() : nullptr, false, page);
    has_pending_ = false;
    AddChild(0, page, &separator_);
  }
  const size_t size = LeafEntrySize(key, has_last_ ? last_key_.data() : nullptr, format_, width_);
  if (used_ + size <= kPageSize) {
    used_ += size;
    current_.Append(key, recno);
  } else {
    // The leaf is complete; this entry is its separator and the next leaf starts after it.
    std::swap(pending_, current_);
    current_.Reset(k);
    pending_prev_.swap(current_prev_);
    pending_has_prev_ = current_has_prev_;
    has_pending_ = true;
    separator_.key.assign(key, key + k);
    separator_.recno = recno;
    current_prev_.assign(key, key + k);
    current_has_prev_ = true;
    used_ = 6;
  }
  last_key_.assign(key, key + k);
  has_last_ = true;
  ++count_;
}

uint32_t TreeWriter::Finish() {
  if (count_ == 0) {
    const uint32_t page = file_.AllocatePage();
    EncodeEmptyLeaf(true, file_.MutablePage(page));
    return page;
  }
  if (has_pending_ && current_.empty()) {
    // The last leaf would stay empty: its separator moves down, the entry before it moves up.
    const size_t last = pending_.size() - 1;
    Entry moved{std::vector<uint8_t>(pending_.key(last), pending_.key(last) + format_.length),
                pending_.recno(last)};
    pending_.Erase(last);
    current_.Append(separator_.key.data(), separator_.recno);
    current_prev_ = moved.key;
    current_has_prev_ = true;
    separator_ = std::move(moved);
  }
  if (has_pending_) {
    const uint32_t page = file_.AllocatePage();
    WriteLeaf(pending_, pending_has_prev_ ? pending_prev_.data() : nullptr, false, page);
    has_pending_ = false;
    AddChild(0, page, &separator_);
  }
  const bool leaf_is_root = !leaf_written_;
  const uint32_t leaf = file_.AllocatePage();
  WriteLeaf(current_, current_has_prev_ ? current_prev_.data() : nullptr, leaf_is_root, leaf);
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

void TreeWriter::WriteLeaf(const LeafEntries& leaf, const uint8_t* prev, bool root, uint32_t page) {
  if (!EncodeLeaf(leaf, 0, leaf.size(), prev, root, format_, file_.MutablePage(page), width_)) {
    file_.Corrupt(page, "geplante Blattseite passt nicht");  // cannot happen: sizes planned
  }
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
