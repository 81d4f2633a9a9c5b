/*
 * Serves records by number from three places: the append buffer, the read cache and the file
 * itself. Attach must come first, as it sets the header and the counts that the other calls rely
 * on. Records up to flushed_count_ are in the file, and those after it up to count_ wait in
 * appended_, so both counts and the buffer have to change together. Flush writes waiting records
 * before the header that counts them, and the end mark last.
 */
#include "xbase/dbf_file.h"

#include <algorithm>
#include <cstring>

#include "platform/system_error.h"
#include "xbase/error.h"

namespace xbase {

namespace {

constexpr size_t kReadAheadBytes = 64 * 1024;
constexpr size_t kJumpReadBytes = 4 * 1024;
constexpr size_t kAppendBufferBytes = 1024 * 1024;
constexpr uint8_t kEndMark = 0x1A;

}  // namespace

void DbfFile::IoFailed(const std::string& what) const {
  throw Error(
      ErrorKind::Io,
      "Tabelle " + name_ + ": " + what + " (" + platform::SystemErrorText(file_.error()) + ").",
      file_.error());
}

void DbfFile::CheckWritable() const {
  if (!writable_) {
    throw Error(ErrorKind::Io, "Tabelle " + name_ + " ist schreibgeschützt.");
  }
}

void DbfFile::WriteNewFile(platform::File& file, const std::vector<uint8_t>& header,
                           const std::string& name) {
  // The header and end mark go out in one write, and Truncate then fixes the file size at exactly
  // these bytes.
  std::vector<uint8_t> bytes = header;
  bytes.push_back(kEndMark);
  if (!file.WriteAt(0, bytes.data(), bytes.size()) || !file.Truncate(bytes.size())) {
    throw Error(ErrorKind::Io,
                "Tabelle " + name + " kann nicht geschrieben werden (" +
                    platform::SystemErrorText(file.error()) + ").",
                file.error());
  }
}

void DbfFile::Attach(platform::File file, const std::string& name, bool shared, bool writable) {
  file_ = std::move(file);
  name_ = name;
  shared_ = shared;
  writable_ = writable;
  // Emptying the cache range keeps records of a previously attached table from being answered for
  // this one.
  cache_records_ = 0;
  appended_.clear();
  header_dirty_ = false;

  uint64_t size = 0;
  if (!file_.Size(&size)) IoFailed("Größe nicht lesbar");
  // The header length is a 16-bit field, so 64 KiB always hold the whole header.
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(size, 65536)));
  size_t got = 0;
  if (!file_.ReadAt(0, head.data(), head.size(), &got)) IoFailed("Dateikopf nicht lesbar");
  header_ = ParseDbfHeader(head.data(), got, size, name_);
  // The header's count stands in exclusive mode; in shared mode the RefreshCount call below
  // replaces it with one taken from the file size.
  count_ = flushed_count_ = header_.record_count;
  RefreshCount();
}

std::vector<uint8_t> DbfFile::HeaderBytes() {
  std::vector<uint8_t> bytes(header_.header_length);
  size_t got = 0;
  if (!file_.ReadAt(0, bytes.data(), bytes.size(), &got) || got != bytes.size()) {
    IoFailed("Dateikopf nicht lesbar");
  }
  // The bytes held in memory replace the front of what was read; the rest of the header comes from
  // the file.
  std::memcpy(bytes.data(), header_.raw.data(), header_.raw.size());
  return bytes;
}

uint32_t DbfFile::RefreshCount() {
  if (!shared_) return count_;
  uint64_t size = 0;
  if (!file_.Size(&size)) IoFailed("Größe nicht lesbar");
  // The division drops an incomplete tail such as an end mark: with a header of 97 bytes and
  // records of 50, a file of 248 bytes gives 151 / 50 = 3 records.
  const uint64_t records =
      size < header_.header_length ? 0 : (size - header_.header_length) / header_.record_length;
  count_ = flushed_count_ = static_cast<uint32_t>(std::min<uint64_t>(records, 0xFFFFFFFFu));
  // Drops the cache when it reaches past the new count, for example records 10 to 19 when only 15
  // are left. Otherwise Record would still answer for the missing ones, as it checks the cache
  // range and not the count.
  if (cache_records_ > 0 && cache_first_ + cache_records_ - 1 > count_) cache_records_ = 0;
  return count_;
}

const uint8_t* DbfFile::ReadRecord(uint32_t recno) {
  const uint32_t length = header_.record_length;
  if (recno == 0 || recno > count_) {
    throw Error(ErrorKind::Usage, "Tabelle " + name_ + ": Satz " + std::to_string(recno) +
                                      " existiert nicht (" + std::to_string(count_) + " Sätze).");
  }
  // Records not yet flushed exist only in memory, so they must be found here before a file read is
  // tried.
  if (recno > flushed_count_) return appended_.data() + size_t{recno - flushed_count_ - 1} * length;
  if (recno >= cache_first_ && recno < cache_first_ + cache_records_) {
    return cache_.data() + size_t{recno - cache_first_} * length;
  }
  // A walk in record order reads far ahead; a jump (a walk in tag order) reads a little only.
  const bool sequential = cache_records_ == 0 || recno == cache_first_ + cache_records_;
  const size_t window = sequential ? kReadAheadBytes : kJumpReadBytes;
  // With records of 100 bytes a walk reads 655 and a jump 40. A record longer than the window is
  // still read whole, and the limit keeps the read within the flushed records.
  const uint32_t wanted = std::min<uint32_t>(
      static_cast<uint32_t>(std::max<size_t>(1, window / length)), flushed_count_ - recno + 1);
  cache_.resize(size_t{wanted} * length);
  size_t got = 0;
  // The old range is invalid once the buffer is reused, so a read that fails below leaves an empty
  // cache and not wrong records.
  cache_records_ = 0;
  if (!file_.ReadAt(OffsetOf(recno), cache_.data(), cache_.size(), &got)) {
    IoFailed("Satz " + std::to_string(recno) + " nicht lesbar");
  }
  // A partly read last record is not counted, so the cache holds whole records; if not even one is
  // complete, the table is reported as corrupt.
  const auto complete = static_cast<uint32_t>(got / length);
  if (complete == 0) {
    throw Error(ErrorKind::Corrupt, "Tabelle " + name_ + " ist beschädigt: Satz " +
                                        std::to_string(recno) + " fehlt (Datei zu kurz) bei " +
                                        "Offset " + std::to_string(OffsetOf(recno)) + ".");
  }
  cache_first_ = recno;
  cache_records_ = complete;
  return cache_.data();
}

void DbfFile::WriteRecord(uint32_t recno, const uint8_t* data) {
  CheckWritable();
  const uint32_t length = header_.record_length;
  if (recno == 0 || recno > count_) {
    throw Error(ErrorKind::Usage,
                "Tabelle " + name_ + ": Satz " + std::to_string(recno) + " existiert nicht.");
  }
  if (recno > flushed_count_) {
    std::memcpy(appended_.data() + size_t{recno - flushed_count_ - 1} * length, data, length);
  } else {
    if (!file_.WriteAt(OffsetOf(recno), data, length)) {
      IoFailed("Satz " + std::to_string(recno) + " nicht schreibbar");
    }
    // The cached copy is updated along with the file, or the next Record call would return the old
    // bytes.
    if (recno >= cache_first_ && recno < cache_first_ + cache_records_) {
      std::memcpy(cache_.data() + size_t{recno - cache_first_} * length, data, length);
    }
  }
  if (!shared_) header_dirty_ = true;
}

uint32_t DbfFile::Append(const uint8_t* data) {
  CheckWritable();
  if (count_ == 0xFFFFFFFFu) {
    throw Error(ErrorKind::Io, "Tabelle " + name_ + " kann keine weiteren Sätze aufnehmen.");
  }
  const uint32_t length = header_.record_length;
  if (shared_) {
    // Other programs may have added records since the last look, so the count is refreshed to
    // place this one behind theirs.
    RefreshCount();
    if (!file_.WriteAt(OffsetOf(count_ + 1), data, length)) IoFailed("Satz nicht anfügbar");
    count_ = flushed_count_ = count_ + 1;
    WriteHeader();
    return count_;
  }
  // The record is only buffered here and gets its number at once; reaching the buffer limit sends
  // all waiting records to the file.
  appended_.insert(appended_.end(), data, data + length);
  ++count_;
  header_dirty_ = true;
  if (appended_.size() >= kAppendBufferBytes) FlushAppends();
  return count_;
}

uint32_t DbfFile::AppendBlock(const uint8_t* data, uint32_t count) {
  CheckWritable();
  const uint32_t length = header_.record_length;
  if (shared_ || count == 0) {
    uint32_t last = count_;
    for (uint32_t i = 0; i < count; ++i) last = Append(data + size_t{i} * length);
    return last;
  }
  // Written as a subtraction because count_ + count could wrap around in 32 bits and pass the
  // test.
  if (count > 0xFFFFFFFFu - count_) {
    throw Error(ErrorKind::Io, "Tabelle " + name_ + " kann keine weiteren Sätze aufnehmen.");
  }
  // What single appends left in the buffer goes first, so that the records stay in order.
  FlushAppends();
  const uint32_t first = count_ + 1;
  if (!file_.WriteAt(OffsetOf(first), data, size_t{count} * length)) {
    IoFailed("Sätze nicht schreibbar");
  }
  // The counts move only after the write has succeeded, so a failed block is not counted.
  count_ += count;
  flushed_count_ = count_;
  header_dirty_ = true;
  return count_;
}

void DbfFile::FlushAppends() {
  if (appended_.empty()) return;
  if (!file_.WriteAt(OffsetOf(flushed_count_ + 1), appended_.data(), appended_.size())) {
    IoFailed("Sätze nicht schreibbar");
  }
  // After a failed write neither the count nor the buffer has changed, so the waiting records can
  // still be read and flushed later.
  flushed_count_ = count_;
  appended_.clear();
}

void DbfFile::WriteHeader() {
  // The count is stamped into the raw bytes first, since these are what is written; field
  // descriptors beyond them stay untouched in the file.
  StampFileHeader(header_.raw, count_);
  header_.record_count = count_;
  if (!file_.WriteAt(0, header_.raw.data(), header_.raw.size())) {
    IoFailed("Dateikopf nicht schreibbar");
  }
}

void DbfFile::MarkProductionIndex() {
  constexpr uint8_t kHasProductionIndex = 0x01;
  // A table that already has the bit returns before the write check, so this also works on one
  // opened read-only.
  if (header_.raw[28] & kHasProductionIndex) return;
  CheckWritable();
  header_.raw[28] |= kHasProductionIndex;
  FlushAppends();  // the count written with the header must be on disk
  WriteHeader();
}

void DbfFile::Flush() {
  if (!file_.IsOpen() || !writable_) return;
  FlushAppends();
  // WriteRecord and the appends set this flag in exclusive mode only; shared appends have already
  // written their header.
  if (!header_dirty_) return;
  WriteHeader();
  if (!shared_) {
    // Exclusive: the file ends with the end mark right after the last record.
    const uint64_t end = OffsetOf(count_ + 1);
    if (!file_.WriteAt(end, &kEndMark, 1) || !file_.Truncate(end + 1)) {
      IoFailed("Dateiende nicht schreibbar");
    }
  }
  header_dirty_ = false;
}

void DbfFile::Close() {
  if (!file_.IsOpen()) return;
  try {
    // If the flush fails, the file is still closed and the buffers dropped before the caller gets
    // the error.
    Flush();
  } catch (...) {
    Discard();
    throw;
  }
  Discard();
}

void DbfFile::Discard() {
  file_.Close();
  cache_.clear();
  cache_records_ = 0;
  appended_.clear();
  header_dirty_ = false;
}

platform::File DbfFile::Release() {
  // Flushing comes before the move, because afterwards file_ no longer holds the open file;
  // Discard then only resets this object's state.
  Flush();
  platform::File out = std::move(file_);
  Discard();
  return out;
}

}  // namespace xbase
