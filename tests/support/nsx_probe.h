// Test helpers for index files: records in memory as a record source, and reading a tag's
// entries in tag order through a cursor.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xbase/field.h"
#include "xbase/nsx_index.h"

namespace testing_support {

// Records held in memory; record i + 1 is records[i].
class MemoryRecords : public xbase::RecordSource {
 public:
  explicit MemoryRecords(const xbase::RecordLayout& layout) : layout_(layout) {}
  void Add(std::vector<uint8_t> record) { records_.push_back(std::move(record)); }
  std::vector<uint8_t>& at(uint32_t recno) { return records_[recno - 1]; }
  xbase::RecordView View(uint32_t recno) const { return {&layout_, records_[recno - 1].data()}; }
  uint32_t RecordCount() override { return static_cast<uint32_t>(records_.size()); }
  void ForEach(const std::function<void(uint32_t, const xbase::RecordView&)>& visit) override {
    for (uint32_t i = 0; i < records_.size(); ++i) visit(i + 1, {&layout_, records_[i].data()});
  }

 private:
  const xbase::RecordLayout& layout_;
  std::vector<std::vector<uint8_t>> records_;
};

// One entry of a tag as a cursor shows it: record number and raw key bytes.
using Entry = std::pair<uint32_t, std::string>;

// All entries of a tag in tag order (First, Next ...).
std::vector<Entry> WalkForward(xbase::NsxIndex& index, size_t tag);
// All entries from the end (Last, Prev ...), returned in that order.
std::vector<Entry> WalkBackward(xbase::NsxIndex& index, size_t tag);

}  // namespace testing_support
