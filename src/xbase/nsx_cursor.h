// Walking a tag in its order, forwards and backwards, with a stack of the pages from the root
// down to the current entry (the trees have no sibling links).
//
// A cursor stays usable while the tree changes: when the tree reports a change since the
// cursor last moved, the cursor first finds its entry again (or the entry after it, if its
// own was removed) and moves from there.
//
// Every page entered on the way down is counted; a walk in one direction that would enter more
// pages than the file holds (a page reached twice), or a path deeper than NsxTree::kMaxDepth,
// is a damaged file (ErrorKind::Corrupt) and never an endless loop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "xbase/nsx_tree.h"

namespace xbase {

class NsxCursor {
 public:
  // `descending` walks the ascending tree backwards: First() is the highest entry and equal
  // keys come by descending record number.
  NsxCursor(std::shared_ptr<NsxTree> tree, bool descending);

  // Each answers whether the cursor is on an entry afterwards.
  bool First();
  bool Last();
  bool Next();
  bool Prev();
  // Positions on the first entry, in tag order, whose key does not come before `key`
  // (exactly key_length() bytes, padded by the caller: blanks for character keys); answers
  // whether that entry's key equals `key`.
  bool Seek(const uint8_t* key);
  // Positions on the entry (key, recno) when the tag has it, else on the entry that follows
  // that place in tag order (off the end when none follows); answers whether it has it.
  bool SeekEntry(const uint8_t* key, uint32_t recno);

  bool Valid() const { return valid_; }
  uint32_t RecNo() const { return recno_; }
  const uint8_t* Key() const { return key_.data(); }
  uint16_t key_length() const { return tree_.format().length; }

 private:
  // One step up or down the ascending order, after finding the entry again if needed.
  bool StepUp();
  bool StepDown();
  void Turn(int direction);
  // Ascending moves.
  bool MoveFirst();
  bool MoveLast();
  bool MoveNext();
  bool MovePrev();
  // First entry >= (key, recno); recno 2^32 means after every record of the key.
  bool LowerBound(const uint8_t* key, uint64_t recno);

  bool DescendLeftmost(uint32_t page, uint64_t stored_at);
  bool DescendRightmost(uint32_t page, uint64_t stored_at);
  bool AscendNext();
  bool AscendPrev();
  void EnterPage(uint32_t page, uint64_t stored_at);
  bool SetFromLeaf();
  bool SetFromBranch();
  bool Stop();
  // Finds the current entry again after the tree changed; answers whether it still exists.
  bool Resync();
  void Restart();

  std::shared_ptr<NsxTree> owner_;
  NsxTree& tree_;
  bool descending_;
  NsxTree::Path path_;
  LeafEntries leaf_;
  bool on_leaf_ = false;
  bool valid_ = false;
  std::vector<uint8_t> key_;
  uint32_t recno_ = 0;
  uint64_t seen_changes_ = 0;
  uint32_t visits_ = 0;
  int direction_ = 0;
};

}  // namespace xbase
