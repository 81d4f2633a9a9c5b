#include "xbase/nsx_builder.h"

#include <algorithm>
#include <vector>

namespace xbase {

namespace {

// A node of the planned tree. Leaves cover entries [first, last); branches cover child nodes
// [first, last] of the level below, and the separators between those children are entries.
struct Node {
  size_t first;
  size_t last;
};

class Builder {
 public:
  Builder(NsxFile& file, const KeyFormat& format, const SortedEntries& entries, int width,
          const BuildProgress& progress)
      : file_(file), format_(format), entries_(entries), width_(width), progress_(progress) {}

  uint32_t Build() {
    const size_t count = entries_.count;
    if (count == 0) {
      const uint32_t page = file_.AllocatePage();
      EncodeEmptyLeaf(true, file_.MutablePage(page));
      return page;
    }
    PlanLeaves();
    while (levels_.back().size() > 1) PlanBranches();
    const size_t top = levels_.size() - 1;
    const uint32_t root = Emit(top, 0, true);
    Report(2 * count);
    return root;
  }

 private:
  // Leaves: greedy, every entry sized against the entry before it in key order.
  void PlanLeaves() {
    std::vector<Node> leaves;
    std::vector<size_t> separators;
    size_t used = 6;
    size_t begin = 0;
    for (size_t i = 0; i < entries_.count; ++i) {
      if (i % kReportEvery == 0) Report(i);
      const size_t size =
          LeafEntrySize(entries_.key(i), i > 0 ? entries_.key(i - 1) : nullptr, format_, width_);
      if (used + size <= kPageSize) {
        used += size;
        continue;
      }
      leaves.push_back({begin, i});
      separators.push_back(i);
      begin = i + 1;
      used = 6;
    }
    if (begin == entries_.count && !separators.empty()) {
      // The last leaf would be empty: its separator moves down, the entry before moves up.
      const size_t sep = separators.back();
      separators.back() = sep - 1;
      leaves.back().last = sep - 1;
      begin = sep;
    }
    leaves.push_back({begin, entries_.count});
    levels_.push_back(std::move(leaves));
    separators_.push_back(std::move(separators));
  }

  // One branch level above the last planned one.
  void PlanBranches() {
    const std::vector<Node>& below = levels_.back();
    const std::vector<size_t>& seps_below = separators_.back();
    const size_t fan = static_cast<size_t>(MaxBranchEntries(format_.length)) + 1;
    std::vector<Node> pages;
    std::vector<size_t> separators;
    for (size_t first = 0; first < below.size();) {
      const size_t last = std::min(first + fan, below.size()) - 1;
      pages.push_back({first, last});
      if (last + 1 < below.size()) separators.push_back(seps_below[last]);
      first = last + 1;
    }
    levels_.push_back(std::move(pages));
    separators_.push_back(std::move(separators));
  }

  // Writes node `index` of `level` after its children; answers its page.
  uint32_t Emit(size_t level, size_t index, bool root) {
    const Node node = levels_[level][index];
    if (level == 0) {
      if (index % kReportLeaves == 0) Report(entries_.count + node.first);
      const uint32_t page = file_.AllocatePage();
      LeafEntries leaf(format_.length);
      for (size_t i = node.first; i < node.last; ++i)
        leaf.Append(entries_.key(i), entries_.recno(i));
      const uint8_t* prev = node.first > 0 ? entries_.key(node.first - 1) : nullptr;
      if (!EncodeLeaf(leaf, 0, leaf.size(), prev, root, format_, file_.MutablePage(page), width_)) {
        file_.Corrupt(page, "geplante Blattseite passt nicht");  // cannot happen: sizes planned
      }
      return page;
    }
    std::vector<uint32_t> children;
    for (size_t c = node.first; c <= node.last; ++c) children.push_back(Emit(level - 1, c, false));
    BranchEntries e;
    e.key_length = format_.length;
    const std::vector<size_t>& seps = separators_[level - 1];
    for (size_t c = node.first; c < node.last; ++c) {
      const size_t entry = seps[c];
      e.Insert(e.size(), children[c - node.first + 1], entries_.key(entry), entries_.recno(entry));
    }
    const uint32_t page = file_.AllocatePage();
    EncodeBranch(e, 0, e.size(), children[0], root, file_.MutablePage(page));
    return page;
  }

  // Planning counts one step per entry, writing the leaves another.
  void Report(size_t done) const {
    if (progress_) progress_(BuildPhase::Write, done, 2 * static_cast<uint64_t>(entries_.count));
  }

  static constexpr size_t kReportEvery = 4096;  // entries while planning
  static constexpr size_t kReportLeaves = 64;   // leaves while writing

  NsxFile& file_;
  const KeyFormat& format_;
  const SortedEntries& entries_;
  int width_;
  const BuildProgress& progress_;
  std::vector<std::vector<Node>> levels_;        // levels_[0] = leaves
  std::vector<std::vector<size_t>> separators_;  // between the nodes of each level
};

}  // namespace

uint32_t BuildTree(NsxFile& file, const KeyFormat& format, const SortedEntries& entries,
                   uint32_t max_recno, const BuildProgress& progress) {
  uint32_t largest = max_recno;
  for (size_t i = 0; i < entries.count; ++i) largest = std::max(largest, entries.recno(i));
  return Builder(file, format, entries, RecnoWidth(largest), progress).Build();
}

}  // namespace xbase
