// Sorting the entries of a tag being built within a fixed memory budget.
//
// Entries (key, record number) come in record order. They are gathered in memory until the
// budget is used up; then the gathered part is sorted and written to a temporary file as one
// sorted run, and gathering starts again. At the end the part still in memory is sorted, and
// the runs and that part are merged into one sequence in the tag's order. With the budget
// large enough for every entry nothing is written.
//
// Memory: at most the budget for the entries in memory (K + 20 bytes each: the key, the
// record number and a sort item of prefix and position) plus one buffer per run while
// merging.
//
// The runs go to the system's temporary folder, not beside the table: the data folder of a
// shop is often a share on another computer, and a run over the network is written and read
// back twice; and a run ended by force leaves nothing in the data folder that a later run or
// a backup would meet. Each run file is removed when the sorter goes away, on every path.
//
// Run file: the entries one after the other, each the K key bytes followed by the record
// number (4 bytes, little-endian), in the tag's order. No header; the sorter alone reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xbase/collation.h"
#include "xbase/nsx_tree.h"

namespace xbase {

// The memory the entries of a sort are held in, kept by the index for the tags it builds one
// after another: one block, grown to the largest need and reused, so that blocks of different
// sizes freed and taken tag after tag do not pile up in the allocator.
class SortMemory {
 public:
  uint8_t* Take(size_t bytes) {
    if (bytes > size_) {
      block_.reset();
      block_.reset(new uint8_t[bytes]);  // pages are taken as they are filled
      size_ = bytes;
    }
    return block_.get();
  }

 private:
  std::unique_ptr<uint8_t[]> block_;
  size_t size_ = 0;
};

class TagSorter {
 public:
  // `keep_alive` is called regularly (between sorted chunks of at most 65,536 entries and
  // every few thousand entries written) while a run is sorted and written during Add().
  // `expected` is how many entries may come (memory is set aside for that many at most).
  TagSorter(const KeyOrder& order, uint16_t key_length, bool weighted, const Collation& collation,
            size_t budget, uint64_t expected, SortMemory& memory, std::function<void()> keep_alive);
  ~TagSorter();
  TagSorter(const TagSorter&) = delete;
  TagSorter& operator=(const TagSorter&) = delete;

  void Add(const uint8_t* key, uint32_t recno);
  // Sorts the part in memory; `report(done)` is told after each chunk how many entries in
  // all are sorted (the entries of the runs count as sorted). Then Next() gives the entries.
  void Sort(const std::function<void(uint64_t done)>& report);
  // The next entry in the tag's order; false after the last one. `key` stays valid until the
  // next call.
  bool Next(const uint8_t** key, uint32_t* recno);

  uint64_t count() const { return count_; }
  size_t runs_written() const { return runs_.size(); }

 private:
  struct Item {
    uint64_t prefix;
    uint32_t entry;
  };
  struct RunFile;
  struct Source;

  uint64_t Prefix(const uint8_t* key) const;
  bool Less(uint64_t pa, const uint8_t* ka, uint32_t ra, uint64_t pb, const uint8_t* kb,
            uint32_t rb) const;
  const uint8_t* EntryKey(uint32_t entry) const { return keys_ + size_t{entry} * k_; }
  void SortChunks(const std::function<void(size_t sorted)>& after_chunk);
  void SpillRun();
  void StartMerge(bool with_runs);
  bool SourceLess(const Source& a, const Source& b) const;
  bool Advance(Source& s);

  const KeyOrder& order_;
  uint16_t k_;
  bool weighted_;
  const Collation& collation_;
  size_t capacity_;  // entries held in memory at most
  std::function<void()> keep_alive_;

  // The entries in memory, in one block: the sort items, the record numbers, the keys.
  Item* items_ = nullptr;
  uint32_t* recnos_ = nullptr;
  uint8_t* keys_ = nullptr;
  size_t held_ = 0;                                // entries in memory
  std::vector<std::pair<size_t, size_t>> chunks_;  // sorted ranges of items_
  uint64_t count_ = 0;

  std::vector<std::unique_ptr<RunFile>> runs_;
  std::vector<std::unique_ptr<Source>> sources_;
  std::vector<Source*> heap_;
  Source* last_ = nullptr;  // the source whose entry Next() answered last
};

}  // namespace xbase
