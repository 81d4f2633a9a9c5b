// Records made by a compiled copy (copy_plan.h), collected and handed to the target table in
// blocks of about a megabyte (Table::AppendRecords).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "xbase/table.h"

namespace structure {

class AppendBatch {
 public:
  static constexpr size_t kBlockBytes = size_t{1} << 20;

  explicit AppendBatch(xbase::Table& target)
      : target_(target),
        length_(target.Layout().record_length()),
        capacity_(static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length_))),
        buffer_(size_t{capacity_} * length_) {}

  // Room for the next record, to be written by the caller.
  uint8_t* Slot() { return buffer_.data() + size_t{count_} * length_; }
  // The record in the slot is complete; a full block goes to the table.
  void Keep() {
    if (++count_ == capacity_) Flush();
  }
  // Hands the records collected so far to the table.
  void Flush() {
    const uint32_t count = count_;
    count_ = 0;  // a failed block is not offered again
    target_.AppendRecords(buffer_.data(), count);
  }

 private:
  xbase::Table& target_;
  size_t length_;
  uint32_t capacity_;
  std::vector<uint8_t> buffer_;
  uint32_t count_ = 0;
};

}  // namespace structure
