/*
 * Gives access to an index file as fixed-size pages held in a cache, and manages its tag list, its
 * free list and its growth. Opening checks the header page and every tag header before a page can
 * be asked for. Pages to be changed come from MutablePage or AllocatePage, which put them on the
 * dirty list; Flush writes that list and then the header with a raised version number. Refresh
 * compares this number and two other header fields with the file to see whether the cache is out
 * of date. Pointers to pages end when TrimCache or Refresh clears the cache.
 */
#include "xbase/nsx_file.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "xbase/error.h"

namespace xbase {

namespace {

constexpr uint8_t kSignature = 0x69;
constexpr uint8_t kPageNumberSignature = 0x49;
constexpr size_t kSlotsOffset = 14;
constexpr size_t kSlotSize = 16;
constexpr size_t kKeyTextOffset = 14;
constexpr size_t kConditionTextOffset = 270;
constexpr size_t kCacheLimit = 16384;  // pages (16 MB) kept between operations
// With pages of 1024 bytes this is 0xFFFFF800. A page added there moves next_page_ to 0xFFFFFC00,
// which still fits in 32 bits instead of wrapping to 0.
constexpr uint32_t kLastPage = 0xFFFFFFFFu - 2 * kPageSize + 1;

// Stops at max, so a text that fills its field without a NUL is read without going past it.
std::string Text(const uint8_t* p, size_t max) {
  size_t n = 0;
  while (n < max && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Two codes read as Numeric, and WriteTagHeaderPage writes both back as 0x0008. For an unknown
// code the returned type is a filler, so *ok has to be looked at first.
KeyType KeyTypeOf(uint16_t code, bool* ok) {
  *ok = true;
  switch (code) {
    case 0x0400:
      return KeyType::Character;
    case 0x0008:
    case 0x0002:
      return KeyType::Numeric;
    case 0x0020:
      return KeyType::Date;
    case 0x0080:
      return KeyType::Logical;
    default:
      *ok = false;
      return KeyType::Character;
  }
}

}  // namespace

void ThrowIndexCorrupt(const std::string& file, uint64_t offset, const std::string& what) {
  throw Error(ErrorKind::Corrupt, "Die Indexdatei " + file + " ist beschädigt: " + what +
                                      " (Offset " + std::to_string(offset) + ").");
}

NsxFile::NsxFile(std::unique_ptr<IndexStorage> storage, bool writable)
    : storage_(std::move(storage)), writable_(writable) {}

std::unique_ptr<NsxFile> NsxFile::Open(std::unique_ptr<IndexStorage> storage, bool writable) {
  std::unique_ptr<NsxFile> f(new NsxFile(std::move(storage), writable));
  f->ReadHeader();
  // Pages are taken from the free list just when writing, so a file opened for reading is spared
  // the walk, which loads every free page.
  if (writable) f->CheckFreeList();
  return f;
}

std::unique_ptr<NsxFile> NsxFile::Create(std::unique_ptr<IndexStorage> storage) {
  std::unique_ptr<NsxFile> f(new NsxFile(std::move(storage), true));
  f->storage_->Truncate(0);
  f->stored_size_ = 0;
  // Page 0 is the header, so the first page handed out lies directly after it.
  f->next_page_ = kPageSize;
  f->WriteHeader();
  return f;
}

void NsxFile::ReadHeader() {
  stored_size_ = storage_->Size();
  if (stored_size_ < kPageSize || !storage_->Read(0, header_.data(), kPageSize)) {
    Corrupt(0, "die Datei ist kürzer als ihre Kopfseite");
  }
  if (header_[0] == kPageNumberSignature) {
    Corrupt(0, "Indexvariante mit Seitennummern wird nicht unterstützt");
  }
  if (header_[0] != kSignature) Corrupt(0, "falsche Kennung");
  if (header_[1] != 0) Corrupt(1, "unbekannte Indexmerkmale");
  const uint16_t count = base::ReadLe16(header_.data() + 2);
  if (count > kMaxTags) Corrupt(2, "mehr als 50 Tags");
  version_ = base::ReadLe16(header_.data() + 4);
  free_head_ = base::ReadLe32(header_.data() + 6);
  // Both 0 and kNoPage may end the list in a file; in memory it is kNoPage alone.
  if (free_head_ == 0) free_head_ = kNoPage;
  size_field_ = base::ReadLe32(header_.data() + 10);
  if (size_field_ % kPageSize != 0) Corrupt(10, "die Dateigröße ist kein Vielfaches von 1024");
  // Rounds up to whole pages: 2500 bytes count as 3072, so a partial last page is not overwritten
  // by an added one.
  const uint64_t whole_pages = (stored_size_ + kPageSize - 1) / kPageSize * kPageSize;
  if (whole_pages > kLastPage) Corrupt(10, "die Datei ist größer als 4 GB");
  // Never append over pages that exist, even when the size field lags behind the file.
  next_page_ = std::max<uint32_t>(size_field_, static_cast<uint32_t>(whole_pages));
  // CheckRef measures against next_page_, so references can be checked from here on and not
  // earlier.
  if (free_head_ != kNoPage) CheckRef(free_head_, 6);

  tags_.clear();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* slot = header_.data() + kSlotsOffset + i * kSlotSize;
    const uint64_t at = kSlotsOffset + i * kSlotSize;
    // Refuses an empty name as well as one that starts with a blank or a control character.
    if (slot[0] <= 0x20) Corrupt(at, "ungültiger Tagname");
    if (std::find(slot, slot + 12, 0) == slot + 12) Corrupt(at, "Tagname ohne Ende");
    TagEntry tag;
    tag.name = Text(slot, 12);
    tag.header_offset = base::ReadLe32(slot + 12);
    CheckRef(tag.header_offset, at + 12);
    tag.header = ReadTagHeader(tag.header_offset, at + 12);
    tags_.push_back(std::move(tag));
  }
}

// The caller has already checked offset. A wrong signature is reported at stored_at, since the
// reference is what points to the wrong page; the later faults are reported inside the tag header.
TagHeader NsxFile::ReadTagHeader(uint32_t offset, uint64_t stored_at) {
  const uint8_t* p = Load(offset).bytes.data();
  if (p[0] != kSignature) Corrupt(stored_at, "Verweis auf eine Seite, die kein Tagkopf ist");
  TagHeader h;
  // Kept as read, without interpretation, so that rewriting the tag header preserves it.
  h.flags = p[1];
  h.root = base::ReadLe32(p + 2);
  CheckRef(h.root, offset + 2);
  bool ok = false;
  h.key_type = KeyTypeOf(base::ReadLe16(p + 6), &ok);
  if (!ok) Corrupt(offset + 6, "unbekannter Schlüsseltyp");
  h.key_length = base::ReadLe16(p + 8);
  // Numeric and date keys are ordered doubles, hence exactly 8 bytes.
  const bool length_ok = h.key_type == KeyType::Character ? h.key_length >= 1 && h.key_length <= 250
                         : h.key_type == KeyType::Logical ? h.key_length == 1
                                                          : h.key_length == 8;
  if (!length_ok) Corrupt(offset + 8, "unzulässige Schlüssellänge");
  const uint16_t unique = base::ReadLe16(p + 10);
  const uint16_t descending = base::ReadLe16(p + 12);
  if (unique > 1) Corrupt(offset + 10, "unzulässiger Wert für eindeutige Schlüssel");
  if (descending > 1) Corrupt(offset + 12, "unzulässiger Wert für absteigende Ordnung");
  h.unique = unique == 1;
  h.descending = descending == 1;
  // This also catches an empty expression, whose first byte is 0.
  if (p[kKeyTextOffset] < 0x20) Corrupt(offset + kKeyTextOffset, "leerer Schlüsselausdruck");
  h.key = Text(p + kKeyTextOffset, kMaxExpressionLength);
  h.condition = Text(p + kConditionTextOffset, kMaxExpressionLength);
  return h;
}

void NsxFile::CheckFreeList() {
  uint32_t page = free_head_;
  uint64_t at = 6;
  for (uint32_t steps = 0; page != kNoPage; ++steps) {
    // A list without repeats cannot have more links than the file has pages, so a longer walk must
    // be going round.
    if (steps > page_count()) Corrupt(at, "die Freiliste enthält einen Ring");
    CheckRef(page, at);
    const uint8_t* p = Load(page).bytes.data();
    if (p[0] != kFreePage) Corrupt(page, "Seite der Freiliste ist nicht als frei markiert");
    at = page + 6;
    page = base::ReadLe32(p + 6);
    if (page == 0) page = kNoPage;
  }
}

// Page 0 is never a valid target, and next_page_ itself is already outside. With next_page_ at
// 4096 the valid references are 1024, 2048 and 3072.
void NsxFile::CheckRef(uint32_t ref, uint64_t stored_at) const {
  if (ref % kPageSize != 0) {
    Corrupt(stored_at,
            "Seitenverweis " + std::to_string(ref) + " liegt nicht auf einer Seitengrenze");
  }
  if (ref < kPageSize || ref >= next_page_) {
    Corrupt(stored_at, "Seitenverweis " + std::to_string(ref) + " liegt außerhalb der Datei");
  }
}

NsxFile::CachedPage& NsxFile::Load(uint32_t offset) {
  // The cache has to be asked first: a page just allocated lies beyond stored_size_ until it is
  // written, and a changed one is newer than the file.
  auto it = cache_.find(offset);
  if (it != cache_.end()) return it->second;
  CachedPage page;
  if (static_cast<uint64_t>(offset) + kPageSize > stored_size_ ||
      !storage_->Read(offset, page.bytes.data(), kPageSize)) {
    Corrupt(offset, "die Seite fehlt, die Datei ist zu kurz");
  }
  return cache_.emplace(offset, page).first->second;
}

const uint8_t* NsxFile::Page(uint32_t offset, uint64_t stored_at) {
  CheckRef(offset, stored_at);
  return Load(offset).bytes.data();
}

// The page is marked when the pointer is handed out, not when it is written to. Ask again after a
// Flush, because changes through an old pointer would no longer be on the dirty list. The offset
// must come from a checked reference or from AllocatePage.
uint8_t* NsxFile::MutablePage(uint32_t offset) {
  if (!writable_) {
    throw Error(ErrorKind::Usage, "Die Indexdatei " + name() + " ist nur zum Lesen geöffnet.");
  }
  CachedPage& page = Load(offset);
  MarkDirty(offset, page);
  return page.bytes.data();
}

// Prefers the free list and grows the file when that is empty. Either way the page comes back
// zeroed and dirty, and the header needs writing because it stores both the list head and the file
// size.
uint32_t NsxFile::AllocatePage() {
  if (!writable_) {
    throw Error(ErrorKind::Usage, "Die Indexdatei " + name() + " ist nur zum Lesen geöffnet.");
  }
  header_dirty_ = true;
  if (free_head_ != kNoPage) {
    const uint32_t page = free_head_;
    CachedPage& p = Load(page);
    if (p.bytes[0] != kFreePage) Corrupt(page, "Seite der Freiliste ist nicht als frei markiert");
    uint32_t next = base::ReadLe32(p.bytes.data() + 6);
    if (next == 0) next = kNoPage;
    // The link is checked before it becomes the new head, so a bad one leaves free_head_
    // unchanged.
    if (next != kNoPage) CheckRef(next, page + 6);
    free_head_ = next;
    p.bytes.fill(0);
    MarkDirty(page, p);
    return page;
  }
  if (next_page_ > kLastPage) {
    throw Error(ErrorKind::Io, "Die Indexdatei " + name() + " kann nicht über 4 GB wachsen.");
  }
  const uint32_t page = next_page_;
  next_page_ += kPageSize;
  // Created directly in the cache, since the file has nothing to read at this offset yet.
  CachedPage& p = cache_[page];
  p.bytes.fill(0);
  MarkDirty(page, p);
  return page;
}

// Puts the page in front of the list, so the page freed last is reused first. Freeing 2048 with
// the list 3072, 5120 gives 2048, 3072, 5120.
void NsxFile::FreePage(uint32_t offset) {
  uint8_t* p = MutablePage(offset);
  p[0] = kFreePage;
  base::WriteLe32(p + 6, free_head_);
  free_head_ = offset;
  header_dirty_ = true;
}

void NsxFile::WriteTagHeaderPage(uint32_t offset, const TagHeader& h) {
  uint8_t* p = MutablePage(offset);
  // Clears the page first so that no rest of a longer earlier expression remains behind a shorter
  // one.
  std::memset(p, 0, kPageSize);
  p[0] = kSignature;
  p[1] = h.flags;
  base::WriteLe32(p + 2, h.root);
  base::WriteLe16(p + 6, static_cast<uint16_t>(h.key_type));
  base::WriteLe16(p + 8, h.key_length);
  base::WriteLe16(p + 10, h.unique ? 1 : 0);
  base::WriteLe16(p + 12, h.descending ? 1 : 0);
  std::memcpy(p + kKeyTextOffset, h.key.data(), std::min(h.key.size(), kMaxExpressionLength));
  std::memcpy(p + kConditionTextOffset, h.condition.data(),
              std::min(h.condition.size(), kMaxExpressionLength));
}

// The header page must have been allocated before, as it is filled through MutablePage.
void NsxFile::AddTag(const std::string& tag_name, uint32_t header_offset, const TagHeader& header) {
  TagEntry tag;
  tag.name = tag_name;
  tag.header_offset = header_offset;
  tag.header = header;
  tags_.push_back(tag);
  WriteTagHeaderPage(header_offset, header);
  header_dirty_ = true;
}

// The file header holds just the tag's name and header offset, which stay the same, so it is not
// marked here.
void NsxFile::ReplaceTag(size_t slot, const TagHeader& header) {
  tags_[slot].header = header;
  WriteTagHeaderPage(tags_[slot].header_offset, header);
}

// Drops the slot alone; the tag's header page and tree pages are not freed here. Later tags move
// down by one, so slot numbers held elsewhere become wrong.
void NsxFile::RemoveTag(size_t slot) {
  tags_.erase(tags_.begin() + static_cast<ptrdiff_t>(slot));
  header_dirty_ = true;
}

// The root is kept twice, in tags_ and in the tag header page, and both have to change together.
void NsxFile::SetRoot(uint32_t header_offset, uint32_t root) {
  for (TagEntry& tag : tags_) {
    if (tag.header_offset == header_offset) tag.header.root = root;
  }
  base::WriteLe32(MutablePage(header_offset) + 2, root);
}

void NsxFile::WriteHeader() {
  header_[0] = kSignature;
  header_[1] = 0;
  base::WriteLe16(header_.data() + 2, static_cast<uint16_t>(tags_.size()));
  base::WriteLe16(header_.data() + 4, version_);
  base::WriteLe32(header_.data() + 6, free_head_);
  base::WriteLe32(header_.data() + 10, next_page_);
  // Clears all slots, so a removed tag leaves no trace behind the remaining ones.
  std::memset(header_.data() + kSlotsOffset, 0, kMaxTags * kSlotSize);
  for (size_t i = 0; i < tags_.size(); ++i) {
    uint8_t* slot = header_.data() + kSlotsOffset + i * kSlotSize;
    std::memcpy(slot, tags_[i].name.data(), std::min(tags_[i].name.size(), kMaxTagNameLength));
    base::WriteLe32(slot + 12, tags_[i].header_offset);
  }
  storage_->Write(0, header_.data(), kPageSize);
  // Follows what the file now says, because Refresh compares size_field_ with the stored value.
  size_field_ = next_page_;
  stored_size_ = std::max<uint64_t>(stored_size_, kPageSize);
}

void NsxFile::MarkDirty(uint32_t offset, CachedPage& page) {
  // The flag keeps a page from entering the list twice, however often it is handed out for
  // writing.
  if (!page.dirty) dirty_pages_.push_back(offset);
  page.dirty = true;
  pages_dirty_ = true;
}

void NsxFile::Flush() {
  if (!writable_) return;
  // Only the pages changed since the last write, in file order (a large cache is not walked).
  std::vector<uint32_t> dirty;
  dirty.swap(dirty_pages_);
  std::sort(dirty.begin(), dirty.end());
  for (uint32_t offset : dirty) {
    // Every listed page is still cached: WriteOut empties list and cache together, and Refresh
    // refuses to run with changes pending.
    CachedPage& page = cache_[offset];
    storage_->Write(offset, page.bytes.data(), kPageSize);
    page.dirty = false;
    stored_size_ = std::max<uint64_t>(stored_size_, uint64_t{offset} + kPageSize);
  }
  pages_dirty_ = false;
  if (header_dirty_ || !dirty.empty()) {
    // Raised after the pages are written, so the file does not announce a change before its pages
    // are there. Going from 65535 to 0 does no harm, as Refresh tests for a difference, not for a
    // greater number.
    version_ = static_cast<uint16_t>(version_ + 1);
    WriteHeader();
    header_dirty_ = false;
  }
}

void NsxFile::Sync() {
  if (writable_) storage_->Sync();
}

// Call it between operations, while no pointer from Page or MutablePage is in use.
void NsxFile::TrimCache() {
  if (cache_.size() <= kCacheLimit) return;
  WriteOut();
}

void NsxFile::WriteOut() {
  for (uint32_t offset : dirty_pages_) {
    storage_->Write(offset, cache_[offset].bytes.data(), kPageSize);
    // Load refuses pages beyond stored_size_, so without this a new page could not be read back
    // once the cache is empty.
    stored_size_ = std::max<uint64_t>(stored_size_, uint64_t{offset} + kPageSize);
    header_dirty_ = true;  // the next Flush() must still announce the change
  }
  dirty_pages_.clear();
  cache_.clear();
  pages_dirty_ = false;
}

// Answers true when the file was read again; page pointers and tag data taken before are then out
// of date. Pending changes are refused because clearing the cache would lose them.
bool NsxFile::Refresh() {
  if (header_dirty_ || pages_dirty_) {
    throw Error(ErrorKind::Usage,
                "Die Indexdatei " + name() +
                    " hat ungeschriebene Änderungen und kann nicht neu gelesen werden.");
  }
  uint8_t head[14];
  if (!storage_->Read(0, head, sizeof head)) Corrupt(0, "die Datei ist kürzer als ihre Kopfseite");
  uint32_t free_head = base::ReadLe32(head + 6);
  // Same mapping as in ReadHeader; otherwise a file that stores 0 would look changed on every
  // call.
  if (free_head == 0) free_head = kNoPage;
  if (base::ReadLe16(head + 4) == version_ && free_head == free_head_ &&
      base::ReadLe32(head + 10) == size_field_) {
    return false;
  }
  // Has to come before ReadHeader, which loads the tag headers through the cache and would get the
  // old pages.
  cache_.clear();
  ReadHeader();
  return true;
}

}  // namespace xbase
