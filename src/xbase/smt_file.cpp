/*
 * Reads and changes the texts of a memo file through 10-byte references that its caller keeps.
 * Attach loads the header into header_, block_size_, next_free_ and free_runs_, and must come
 * before Read or Write. Read needs only the block size and the file's size, so it works even when
 * the free list is damaged. Write checks or reloads the header, frees the old run, allocates and
 * fills a new one, stores the header, and shortens the file if the append point fell.
 */
#include "xbase/smt_file.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "platform/system_error.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"

namespace xbase {

namespace {

constexpr uint8_t kSignature[8] = {'S', 'I', 'x', 'M', 'e', 'm', 'o', 0};
constexpr uint16_t kNoMemo = 0x2020;
constexpr uint16_t kTextMemo = 1;
// 82 entries of 6 bytes fill the 492 bytes from offset 20 to the header's end exactly, so a larger
// count would lead past header_.
constexpr size_t kMaxFreeRuns = 82;
constexpr size_t kFreeListOffset = 20;
constexpr size_t kFreeRunSize = 6;

}  // namespace

// The append point is the header's size rounded up to whole blocks: 8 for 64-byte blocks, 1 for
// 1024-byte blocks. The free-run count stays 0 from the fill. block_size must not be 0, as it is
// the divisor.
std::vector<uint8_t> SmtFile::NewFileHeader(uint32_t block_size) {
  std::vector<uint8_t> header(kSmtHeaderSize, 0);
  base::WriteLe32(header.data(),
                  static_cast<uint32_t>((kSmtHeaderSize + block_size - 1) / block_size));
  base::WriteLe32(header.data() + 4, block_size);
  std::memcpy(header.data() + 8, kSignature, sizeof kSignature);
  return header;
}

// The error kind matters to callers: the salvage read turns Corrupt into a blank memo and a report
// entry, but passes Io on.
void SmtFile::Damaged(const std::string& what, uint64_t offset) const {
  throw Error(ErrorKind::Corrupt, "Memodatei " + name_ + " ist beschädigt: " + what +
                                      " bei Offset " + std::to_string(offset) + ".");
}

void SmtFile::IoFailed(const std::string& what) const {
  throw Error(
      ErrorKind::Io,
      "Memodatei " + name_ + ": " + what + " (" + platform::SystemErrorText(file_.error()) + ").",
      file_.error());
}

void SmtFile::Attach(platform::File file, const std::string& name, bool shared, bool writable) {
  file_ = std::move(file);
  name_ = name;
  shared_ = shared;
  writable_ = writable;
  // Zero switches off LoadHeader's check for a changed block size, which would otherwise compare
  // with a file attached earlier.
  block_size_ = 0;
  LoadHeader();
}

void SmtFile::Close() {
  file_.Close();
}

void SmtFile::LoadHeader() {
  size_t got = 0;
  if (!file_.ReadAt(0, header_, kSmtHeaderSize, &got)) IoFailed("Dateikopf nicht lesbar");
  if (got < kSmtHeaderSize) {
    Damaged("Dateikopf unvollständig (" + std::to_string(got) + " Bytes)", 0);
  }
  // For example, 0x00200040 is taken as 0x0040, that is 64, while 0x00020000 stays as it is
  // because its low half is 0.
  uint32_t block_size = base::ReadLe32(header_ + 4);
  // Some writers stored a 16-bit block size carelessly in the 32-bit field.
  if (block_size > 65536 && (block_size & 0xFFFF) != 0) block_size &= 0xFFFF;
  if (block_size == 0) Damaged("Blockgröße 0", 4);
  // Blocks are found by number times block size, so a new size would move every existing reference
  // to other bytes.
  if (block_size_ != 0 && block_size != block_size_) {
    Damaged("Blockgröße hat sich während der Arbeit geändert", 4);
  }
  // Must be set before HeaderBlocks is called below, which divides by it.
  block_size_ = block_size;
  next_free_ = base::ReadLe32(header_);

  // The free list is needed only for writing; a damaged one must not stop reading.
  free_runs_.clear();
  const uint16_t count = base::ReadLe16(header_ + 18);
  free_list_valid_ = count <= kMaxFreeRuns && next_free_ >= HeaderBlocks();
  for (size_t i = 0; free_list_valid_ && i < count; ++i) {
    const uint8_t* e = header_ + kFreeListOffset + kFreeRunSize * i;
    FreeRun run{base::ReadLe32(e + 2), base::ReadLe16(e)};
    if (run.length == 0) continue;
    // The sum is taken in 64 bits so that a huge start cannot wrap round and pass. A run may end
    // exactly at the append point.
    if (run.start < HeaderBlocks() || uint64_t{run.start} + run.length > next_free_) {
      free_list_valid_ = false;
      break;
    }
    for (const FreeRun& other : free_runs_) {
      if (run.start < other.start + other.length && other.start < run.start + run.length) {
        free_list_valid_ = false;  // overlapping runs: reusing them would mix two memos
      }
    }
    free_runs_.push_back(run);
  }
}

// Reloading replaces next_free_ and free_runs_, so this has to run before Write changes either of
// them.
void SmtFile::CheckForWriting() {
  if (!writable_) {
    throw Error(ErrorKind::Io, "Memodatei " + name_ + " ist schreibgeschützt.");
  }
  if (shared_) LoadHeader();  // another program may have changed it since
  if (!free_list_valid_)
    Damaged("Freiliste oder Anfügepunkt (Block " + std::to_string(next_free_) + ") ungültig", 0);
}

std::string SmtFile::Read(const uint8_t* ref, const std::string& where) {
  const uint16_t type = base::ReadLe16(ref);
  if (type == kNoMemo) return std::string();
  const uint32_t length = base::ReadLe32(ref + 2);
  const uint32_t block = base::ReadLe32(ref + 6);
  // Tested before the type, so a reference without data gives an empty text whatever its type
  // says.
  if (block == 0 || length == 0) return std::string();
  if (type != kTextMemo) {
    throw Error(ErrorKind::Corrupt, "Memo " + where + " in " + name_ +
                                        " hat den nicht unterstützten Werttyp " +
                                        std::to_string(type) + ".");
  }
  const uint64_t offset = uint64_t{block} * block_size_;
  // With 64-byte blocks, blocks 1 to 7 lie in the header and block 8, at byte 512, is the first
  // that can hold text.
  if (offset < kSmtHeaderSize) {
    Damaged(
        "Memoverweis " + where + " zeigt in den Dateikopf (Block " + std::to_string(block) + ")",
        offset);
  }
  uint64_t size = 0;
  if (!file_.Size(&size)) IoFailed("Größe nicht lesbar");
  // Checked before the string is allocated, as a damaged length could ask for almost 4 GiB. The
  // text's bytes count, not whole blocks, because the last text is not padded.
  if (offset + length > size) {
    Damaged("Memo " + where + " reicht über das Dateiende hinaus (Block " + std::to_string(block) +
                ", Länge " + std::to_string(length) + ", Dateigröße " + std::to_string(size) + ")",
            offset);
  }
  std::string text(length, '\0');
  size_t got = 0;
  if (!file_.ReadAt(offset, text.data(), length, &got)) IoFailed("Memo nicht lesbar");
  if (got != length) Damaged("Memo " + where + " unvollständig", offset);
  return text;
}

// The run must not overlap a free one; Write checks that. With the append point at 20 and blocks
// 12 to 15 free, freeing 16 to 19 moves it to 16 and then to 12.
void SmtFile::FreeRunAt(uint32_t start, uint32_t length) {
  if (start + length == next_free_) {
    // The run ends at the append point: move the append point back, together with every free
    // run that then ends there too.
    next_free_ = start;
    for (bool moved = true; moved;) {
      moved = false;
      for (size_t i = 0; i < free_runs_.size(); ++i) {
        if (free_runs_[i].start + free_runs_[i].length == next_free_) {
          next_free_ = free_runs_[i].start;
          free_runs_.erase(free_runs_.begin() + static_cast<std::ptrdiff_t>(i));
          moved = true;
          break;
        }
      }
    }
    return;
  }
  // Neighbours are joined until none touch: with 10-11 and 14-16 free, adding 12-13 gives 10-13,
  // then 10-16. Each erase shifts the indexes, so the search starts over.
  free_runs_.push_back(FreeRun{start, length});
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < free_runs_.size() && !merged; ++i) {
      for (size_t j = 0; j < free_runs_.size(); ++j) {
        if (i != j && free_runs_[i].start + free_runs_[i].length == free_runs_[j].start) {
          free_runs_[i].length += free_runs_[j].length;
          free_runs_.erase(free_runs_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
}

// A request for 4 blocks with runs of 3, 5 and 8 takes the front of the 5 and leaves a run of 1.
// Only when no run fits does the append point advance.
uint32_t SmtFile::Allocate(uint32_t blocks) {
  // Best fit: the shortest free run that is long enough.
  std::stable_sort(free_runs_.begin(), free_runs_.end(),
                   [](const FreeRun& a, const FreeRun& b) { return a.length < b.length; });
  for (size_t i = 0; i < free_runs_.size(); ++i) {
    FreeRun& run = free_runs_[i];
    if (run.length >= blocks) {
      const uint32_t start = run.start;
      run.start += blocks;
      run.length -= blocks;
      if (run.length == 0) free_runs_.erase(free_runs_.begin() + static_cast<std::ptrdiff_t>(i));
      return start;
    }
  }
  if (uint64_t{next_free_} + blocks > 0xFFFFFFFFu) {
    throw Error(ErrorKind::Io, "Memodatei " + name_ + " ist voll (Blocknummern erschöpft).");
  }
  const uint32_t start = next_free_;
  next_free_ += blocks;
  return start;
}

void SmtFile::StoreHeader() {
  // Shortest first, as the format wants; when more runs exist than the header holds, the
  // shortest ones are given up (their blocks stay unused), and a run longer than the 16-bit
  // length field is recorded only up to 65535 blocks.
  std::stable_sort(free_runs_.begin(), free_runs_.end(),
                   [](const FreeRun& a, const FreeRun& b) { return a.length < b.length; });
  // The sort puts the shortest runs in front: of 85 runs, the first 3 go.
  if (free_runs_.size() > kMaxFreeRuns) {
    free_runs_.erase(
        free_runs_.begin(),
        free_runs_.begin() + static_cast<std::ptrdiff_t>(free_runs_.size() - kMaxFreeRuns));
  }
  for (FreeRun& run : free_runs_) run.length = std::min<uint32_t>(run.length, 0xFFFF);
  // Only these fields and the run table are replaced; bytes 8 to 17 go back as they were loaded.
  base::WriteLe32(header_, next_free_);
  base::WriteLe32(header_ + 4, block_size_);
  base::WriteLe16(header_ + 18, static_cast<uint16_t>(free_runs_.size()));
  std::memset(header_ + kFreeListOffset, 0, kSmtHeaderSize - kFreeListOffset);
  for (size_t i = 0; i < free_runs_.size(); ++i) {
    uint8_t* e = header_ + kFreeListOffset + kFreeRunSize * i;
    base::WriteLe16(e, static_cast<uint16_t>(free_runs_[i].length));
    base::WriteLe32(e + 2, free_runs_[i].start);
  }
  if (!file_.WriteAt(0, header_, kSmtHeaderSize)) IoFailed("Dateikopf nicht schreibbar");
}

void SmtFile::Write(const uint8_t* old_ref, const std::optional<std::string_view>& text,
                    uint8_t* new_ref) {
  CheckForWriting();
  if (text && text->size() > 0xFFFFFFFFu) {
    throw Error(ErrorKind::Io, "Memotext für " + name_ + " ist zu lang.");
  }
  // Taken after CheckForWriting, which may have loaded a new append point.
  const uint32_t old_next_free = next_free_;

  // Free the old run, unless the reference is not one this file could have made (then its
  // blocks are left alone rather than risk handing out blocks that are in use).
  if (base::ReadLe16(old_ref) != kNoMemo) {
    const uint32_t length = base::ReadLe32(old_ref + 2);
    const uint32_t block = base::ReadLe32(old_ref + 6);
    if (block != 0 && length != 0) {
      const uint32_t blocks =
          static_cast<uint32_t>((uint64_t{length} + block_size_ - 1) / block_size_);
      bool plausible = block >= HeaderBlocks() && uint64_t{block} + blocks <= next_free_;
      // A run that overlaps a free one was already released; freeing it again could hand the same
      // blocks to two memos.
      for (const FreeRun& run : free_runs_) {
        if (block < run.start + run.length && run.start < block + blocks) plausible = false;
      }
      if (plausible) FreeRunAt(block, blocks);
    }
  }

  // Built aside and copied out last, so an error thrown on the way leaves the caller's reference
  // unchanged.
  uint8_t ref[kMemoRefSize];
  if (!text) {
    std::memset(ref, ' ', kMemoRefSize);
  } else {
    const auto length = static_cast<uint32_t>(text->size());
    // An empty text takes no blocks and keeps block 0, which Read answers with an empty string.
    uint32_t block = 0;
    if (length > 0) {
      const uint32_t blocks =
          static_cast<uint32_t>((uint64_t{length} + block_size_ - 1) / block_size_);
      block = Allocate(blocks);
      if (!file_.WriteAt(uint64_t{block} * block_size_, text->data(), length)) {
        IoFailed("Memo nicht schreibbar");
      }
    }
    base::WriteLe16(ref, kTextMemo);
    base::WriteLe32(ref + 2, length);
    base::WriteLe32(ref + 6, block);
  }
  // Stored before the file is cut, so the header on disk does not count blocks that are already
  // gone.
  StoreHeader();
  if (next_free_ < old_next_free) {
    uint64_t size = 0;
    const uint64_t end = uint64_t{next_free_} * block_size_;
    if (file_.Size(&size) && size > end && !file_.Truncate(end)) {
      IoFailed("Datei nicht kürzbar");
    }
  }
  std::memcpy(new_ref, ref, kMemoRefSize);
}

}  // namespace xbase
