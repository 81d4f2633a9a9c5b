// The records of an open DBF data file (header layout in dbf_header.h).
//
// Record r (1-based) starts at header_length + (r - 1) * record_length. Reads go through a
// read-ahead buffer of whole records. In exclusive mode appended records collect in a write
// buffer and reach the file in large writes; the header (record count, date) and the 0x1A end
// mark are written by Flush (at the latest when the table closes). In shared mode other
// programs may append too: the record count is taken from the file size whenever it matters,
// every append is written at once together with the header, and no end mark is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "xbase/dbf_header.h"

namespace xbase {

class DbfFile {
 public:
  // Writes header + end mark into a new, empty file.
  static void WriteNewFile(platform::File& file, const std::vector<uint8_t>& header,
                           const std::string& name);

  // Takes an open data file and reads its header (Error(Corrupt) when it is damaged).
  void Attach(platform::File file, const std::string& name, bool shared, bool writable);
  // Writes what is buffered, then closes.
  void Close();
  // Closes without writing anything more (for new files that are being thrown away).
  void Discard();
  // Writes what is buffered and hands over the open file (with any lock held through it).
  platform::File Release();

  const DbfHeader& header() const { return header_; }
  // The header as stored in the file (header_length bytes, descriptors included).
  std::vector<uint8_t> HeaderBytes();
  bool writable() const { return writable_; }
  uint32_t count() const { return count_; }
  // In shared mode takes the record count from the file size; answers the count.
  uint32_t RefreshCount();
  // Forgets buffered reads, so that the next read sees changes of other programs.
  void DropReadCache() { cache_records_ = 0; }

  // The bytes of record `recno` (1 .. count()); valid until the next call on this object.
  const uint8_t* Record(uint32_t recno) {
    // Records in the read-ahead buffer (the usual case of a walk) are answered inline.
    const uint32_t at = recno - cache_first_;  // wraps around below the buffer
    if (at < cache_records_) return cache_.data() + size_t{at} * header_.record_length;
    return ReadRecord(recno);
  }
  void WriteRecord(uint32_t recno, const uint8_t* data);
  // Adds a record at the end; answers its record number.
  uint32_t Append(const uint8_t* data);
  // Adds `count` records (back to back) at the end, as `count` calls of Append would; answers
  // the number of the last (of the last record when `count` is 0). In exclusive mode the block
  // goes to the file in one write.
  uint32_t AppendBlock(const uint8_t* data, uint32_t count);

  // Sets bit 0 of the table flags (header byte 28: the table has a production index) and
  // writes the header at once.
  void MarkProductionIndex();

  void Flush();

 private:
  uint64_t OffsetOf(uint32_t recno) const {
    return header_.header_length + uint64_t{recno - 1} * header_.record_length;
  }
  const uint8_t* ReadRecord(uint32_t recno);
  void FlushAppends();
  void WriteHeader();
  void CheckWritable() const;
  [[noreturn]] void IoFailed(const std::string& what) const;

  platform::File file_;
  std::string name_;
  bool shared_ = false;
  bool writable_ = false;
  DbfHeader header_;
  uint32_t count_ = 0;          // records, buffered appends included
  uint32_t flushed_count_ = 0;  // records in the file
  bool header_dirty_ = false;

  std::vector<uint8_t> cache_;  // read-ahead: records cache_first_ .. + cache_records_ - 1
  uint32_t cache_first_ = 0;
  uint32_t cache_records_ = 0;
  std::vector<uint8_t> appended_;  // exclusive mode: records flushed_count_ + 1 .. count_
};

}  // namespace xbase
