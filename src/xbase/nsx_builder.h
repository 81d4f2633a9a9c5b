// Writing a whole tag tree in one pass from entries that are already sorted and all held in
// memory, bottom-up, page after page. Tags are built with TreeWriter (nsx_tree_writer.h), which
// writes the same tree from entries handed over one at a time; this builder is the reference
// layout it is tested against.
//
// Layout, as other NSX writers make it: leaves are filled as long as the next entry fits;
// the entry that no longer fits moves up as a separator and a new leaf starts after it. Since
// the entry before a leaf's first entry is always that separator, every entry is compressed
// against the entry just before it in key order. If the last leaf would stay empty, the last
// separator moves down into it and the entry before it moves up. Branch pages are filled to
// the maximum in the same way (the last one on a level may hold only a leftmost child). Pages
// are allocated in the order they are completed: leaves left to right, each branch after its
// last child, the root last. All leaves use the record-number width of the largest record
// number of the table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "xbase/build_progress.h"
#include "xbase/nsx_file.h"
#include "xbase/nsx_page.h"

namespace xbase {

// Sorted entries: entry i has the key keys + order[i] * K and the record number
// recnos[order[i]] (order == nullptr: entry i is item i).
struct SortedEntries {
  const uint8_t* keys = nullptr;
  const uint32_t* recnos = nullptr;
  const uint32_t* order = nullptr;
  size_t count = 0;
  uint16_t key_length = 0;

  uint32_t item(size_t i) const { return order != nullptr ? order[i] : static_cast<uint32_t>(i); }
  const uint8_t* key(size_t i) const { return keys + static_cast<size_t>(item(i)) * key_length; }
  uint32_t recno(size_t i) const { return recnos[item(i)]; }
};

// Writes the tree into newly allocated pages of `file` and answers the root page.
// `max_recno` is the table's record count (it fixes the record-number width of the leaves).
// `progress`, when set, is told regularly (BuildPhase::Write) while the leaves are planned and
// the pages written.
uint32_t BuildTree(NsxFile& file, const KeyFormat& format, const SortedEntries& entries,
                   uint32_t max_recno, const BuildProgress& progress = {});

}  // namespace xbase
