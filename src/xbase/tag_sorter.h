// Sorting the entries of a tag being built within a fixed memory budget.
//
// Entries (key, record number) come in record order. They are gathered in memory until the
// budget is used up; then the gathered part is sorted and written to a temporary file as one
// sorted run, and gathering starts again. At the end the part still in memory is sorted, and
// the runs and that part are merged into one sequence in the tag's order. With the budget
// large enough for every entry nothing is written.
//
// Both cores: when more entries may come than the budget holds, the budget is split into two
// halves. While one half is sorted and written as a run on a second thread, Add() gathers into
// the other; only when that one is full too does Add() wait for the run. The part left in
// memory at the end is sorted in chunks by both threads. The calling thread alone reports
// progress and calls `keep_alive`; the second thread only sorts and writes run files, and an
// error it meets (the temporary folder, a full disk) comes out of the next call of the caller
// as the same Error.
//
// Memory: at most the budget for the entries in memory (K + 16 bytes each: the key and a sort
// item of prefix, position and record number) plus one buffer per run while merging.
//
// Comparisons: the keys of a tag often begin alike (numbers right-aligned behind blanks, names
// of one supplier), so each part notes how many leading bytes all its keys share and takes the
// prefix of the sort items from behind them; a tie of prefixes compares only the bytes after
// the prefix. Keys of a character order with weights compare by weights from the shared bytes
// on, which orders them exactly as the whole keys (the shared bytes are equal in weight and
// raw value alike).
//
// The runs go to the system's temporary folder, not beside the table: the data folder of a
// shop is often a share on another computer, and a run over the network is written and read
// back twice; and a run ended by force leaves nothing in the data folder that a later run or
// a backup would meet. Each run file is removed when the sorter goes away, on every path (a
// sorter that goes away while its second thread writes a run stops that thread first), and
// a run file is a temporary file of the system (platform::OpenMode::CreateTemporary), so that
// a process killed or a computer stopped in the middle of a sort leaves none behind either.
//
// Run file: the entries one after the other, each the K key bytes followed by the record
// number (4 bytes, little-endian), in the tag's order. No header; the sorter alone reads it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "xbase/collation.h"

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
  // `weighted`: the keys compare by the weights of `collation` (a character key under an
  // order that is not plain byte order); else bytewise. Ties go by record number.
  // `keep_alive` is called at every run handed over, and regularly (at least every few
  // milliseconds) while the caller waits for a run being written. `expected` is how many entries
  // may come (memory is set aside for that many at most).
  TagSorter(uint16_t key_length, bool weighted, const Collation& collation, size_t budget,
            uint64_t expected, SortMemory& memory, std::function<void()> keep_alive);
  ~TagSorter();
  TagSorter(const TagSorter&) = delete;
  TagSorter& operator=(const TagSorter&) = delete;

  void Add(const uint8_t* key, uint32_t recno);
  // Sorts the part in memory; `report(done)` is told regularly how many entries in all are
  // sorted (the entries of the runs count as sorted). Then Next() gives the entries.
  void Sort(const std::function<void(uint64_t done)>& report);
  // The next entry in the tag's order; false after the last one. `key` stays valid until the
  // next call.
  bool Next(const uint8_t** key, uint32_t* recno);

  uint64_t count() const { return count_; }
  size_t runs_written() const { return runs_.size(); }

 private:
  struct Item {
    uint64_t prefix;  // the bytes (or weight ranks) after the part's shared leading bytes
    uint32_t entry;   // position of the key in the part
    uint32_t recno;
  };
  // One half of the memory (or all of it when no run is expected).
  struct Part {
    Item* items = nullptr;
    uint8_t* keys = nullptr;
    size_t capacity = 0;
    size_t held = 0;
    size_t common = 0;  // leading bytes every key of the part shares
  };
  struct RunFile;
  struct Source;

  uint64_t Prefix(const uint8_t* key, size_t from) const;
  // Order of two keys whose bytes before `from` + prefix length are known equal as far as
  // the prefixes go.
  int Tail(const uint8_t* a, const uint8_t* b, size_t from) const;
  void SortRange(Part& part, size_t begin, size_t end) const;
  std::unique_ptr<RunFile> WriteRun(Part& part, std::promise<void>& created) const;
  void HandOver();
  void StartRun(int part);
  void FinishRun(const std::function<void()>& tick);
  void StartMerge();
  bool SourceLess(const Source& a, const Source& b) const;
  void Advance(Source& s) const;
  void Replay(uint32_t source);

  uint16_t k_;
  bool weighted_;
  const Collation& collation_;
  std::function<void()> keep_alive_;

  Part parts_[2];
  bool split_ = false;  // two halves, one written while the other fills
  int filling_ = 0;
  uint64_t count_ = 0;

  std::vector<std::unique_ptr<RunFile>> runs_;
  // The merge: its sources, the shared leading bytes of all of them, the loser tree
  // (tree_[0] the source in front, tree_[1..] the losers of the matches), the source whose
  // entry Next() answered last.
  std::vector<std::pair<size_t, size_t>> chunks_;  // sorted ranges of the part in memory
  std::vector<Source> sources_;
  size_t merge_common_ = 0;
  std::vector<uint32_t> tree_;
  bool answered_ = false;

  // The second thread: the run being written (of part `writing_part_`), and a stop request
  // for it when the sorter goes away.
  std::atomic<bool> stop_{false};
  int writing_part_ = 0;
  std::future<std::unique_ptr<RunFile>> writing_;
};

}  // namespace xbase
