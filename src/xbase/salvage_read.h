// The salvage read: every record a table's data file holds, in record order, for rebuilding
// the table, whatever a power cut or another program left in its header and companion files.
//
// What it takes and what it leaves, and how each is reported (SalvageReport):
//  - Records: every whole record between the header and the end of the file, also those past
//    the header's record count (a count written before the last records reached the disk);
//    fewer when the header's count is larger than the file (a file cut short). Reading stops at
//    the first record past the header's count that begins with the end mark 0x1A: what follows
//    the end mark is not records. Bytes after the last whole record that are not just the end
//    mark are a cut-off record: it is dropped and its number reported. Field names that repeat
//    in the header (older programs cut long names to 10 characters without making them unique)
//    are let through.
//  - The index (.nsx) is never opened for reading; a damaged one is only reported (the tags are
//    built anew from the records).
//  - Memo file (.smt): when it is missing or its header is damaged, memo fields read as blank;
//    so does a memo field whose reference leads outside the file or is not a text. Each record
//    that lost a memo this way is counted once.
//  - Long names (.lfn): when the file is damaged or belongs to another version or program, the
//    fields carry the names the DBF header stores (at most 10 characters, upper case) and the
//    report says why.
// The data file's header itself must be readable (its field descriptors give the layout);
// otherwise the read fails with ErrorKind::Corrupt, and an unreadable file with ErrorKind::Io.
//
// One read path: records are read in large blocks of whole records (NextBlock), and the walk of
// single records (Next, GetValue) walks those blocks, so a byte-level copy of whole blocks and
// the value-by-value copy see the very same records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "xbase/dbf_header.h"
#include "xbase/field.h"
#include "xbase/smt_file.h"
#include "xbase/value.h"

namespace xbase {

struct SalvageReport {
  std::string file;                // the data file's path, for messages
  uint32_t header_count = 0;       // the record count the header states
  uint32_t records = 0;            // whole records found (the ones read)
  uint32_t cut_record = 0;         // number of a cut-off last record that was dropped; 0 if none
  uint32_t cut_bytes = 0;          // its bytes in the file
  uint64_t bytes_after_end = 0;    // bytes behind the end mark that were ignored
  bool end_mark = false;           // the records end with the end mark 0x1A
  std::string index_damage;        // why the index file is damaged; empty when fine or absent
  std::string memo_damage;         // why the memo file cannot be read; empty when it can
  uint32_t memo_lost_file = 0;     // records whose memos were left blank: memo file unusable
  uint32_t memo_lost_pointer = 0;  // records whose memos were left blank: reference outside
  std::string long_names_damage;   // why the .lfn was not used; empty when used or absent
  bool long_names_file = false;    // a .lfn file exists beside the data file
  // The field names as the data file's descriptors store them (at most 10 characters).
  std::vector<std::string> stored_names;

  // Records that the header's count hides (positive) or claims without the file holding them.
  int64_t CountDifference() const { return int64_t{records} - int64_t{header_count}; }
  // Something about the data file itself needs repair (count, cut-off record, trailing bytes).
  bool DataRepaired() const {
    return records != header_count || cut_record != 0 || bytes_after_end != 0;
  }
};

// The data file's part of the report (records, cut-off record, end mark) for folder/file,
// without opening the table or taking a lock: a look whether a table needs the salvage read.
SalvageReport ScanDataFile(const std::string& folder, const std::string& file);

class SalvageSource {
 public:
  // Opens the table `file` ("artikel.dbf", any letter case) in `folder` read-only, with a
  // shared lock (ErrorKind::InUse when another program holds it exclusively).
  SalvageSource(const std::string& folder, const std::string& file);
  SalvageSource(const SalvageSource&) = delete;
  SalvageSource& operator=(const SalvageSource&) = delete;

  // The fields: with their full names when the .lfn could be used, else the stored names.
  const RecordLayout& layout() const { return layout_; }
  // The names the DBF descriptors store, in field order.
  const std::vector<std::string>& stored_names() const { return stored_names_; }
  // True when the field names are the stored ones (no usable .lfn).
  bool stored_names_only() const { return stored_names_only_; }
  uint32_t count() const { return report_.records; }
  const SalvageReport& report() const { return report_; }

  // The next block of whole records (first record number and count, the records' bytes back to
  // back); count 0 at the end. Valid until the next read. Leaves the record walk on the block's
  // last record, so that Next goes on after the block.
  struct Block {
    uint32_t first = 0;
    uint32_t count = 0;
    const uint8_t* data = nullptr;
  };
  Block NextBlock();
  // Back to before the first record.
  void Rewind();
  // The records not marked deleted: one pass over the blocks, then Rewind.
  uint32_t CountLiveRecords();

  // The record walk: Next moves to the next record (to the first one after construction);
  // false at the end.
  bool Next();
  uint32_t RecNo() const { return recno_; }
  bool Deleted() const { return Record()[0] == '*'; }
  const uint8_t* Record() const {
    return block_.data + size_t{recno_ - block_.first} * header_.record_length;
  }
  // The value of field `index` of the current record (see conversion.h); a memo that cannot be
  // read is Null and counts for the report.
  Value GetValue(size_t index);

 private:
  void LoadBlock(uint32_t first);
  void LoseMemo(uint32_t* counter);

  platform::File file_;
  DbfHeader header_;
  RecordLayout layout_;
  std::vector<std::string> stored_names_;
  bool stored_names_only_ = true;
  SmtFile smt_;
  bool memo_usable_ = false;
  SalvageReport report_;

  std::vector<uint8_t> buffer_;
  Block block_;
  uint32_t next_ = 1;             // the record the walk reads next
  uint32_t recno_ = 0;            // the current record; 0 before the first and at the end
  uint32_t memo_lost_recno_ = 0;  // the record last counted as having lost a memo
};

}  // namespace xbase
