// An NSX compound index file: the header page, the tag list, the tag header pages, the page
// cache, page allocation and the free list. The trees of the tags live in nsx_tree.h.
//
// File header page (page 0):
//   | off | size | meaning                                                                |
//   |   0 | 1    | signature 0x69 ('i'); the page-number variant 0x49 is not supported    |
//   |   1 | 1    | index flags, must be 0                                                 |
//   |   2 | 2 LE | number of tags, 0..50                                                  |
//   |   4 | 2 LE | version counter, +1 (mod 65536) with every rewrite of the header      |
//   |   6 | 4 LE | first free page, 0xFFFFFFFF (or 0) when the free list is empty        |
//   |  10 | 4 LE | file size = offset of the next appended page; kept exact               |
//   |  14 | 800  | tag list: 50 slots of 16 bytes, the used ones first, in tag order      |
//   | 814 | 210  | unused (kept as read)                                                  |
// Tag list slot:
//   |   0 | 12   | tag name, upper case, at most 11 characters, NUL-padded; first > 0x20 |
//   |  12 | 4 LE | offset of the tag header page                                          |
//
// Tag header page (one per tag):
//   | off | size | meaning                                                                |
//   |   0 | 1    | signature 0x69                                                         |
//   |   1 | 1    | tag flags: 0x01 partial, 0x02 template, 0x04 change-only, 0x08 custom  |
//   |     |      | (maintained by the application), others reserved; ordinary tags 0     |
//   |   2 | 4 LE | offset of the root page                                                |
//   |   6 | 2 LE | key type: 0x0400 character, 0x0008 numeric (0x0002 read as numeric),   |
//   |     |      | 0x0020 date, 0x0080 logical                                            |
//   |   8 | 2 LE | key length 1..250 (8 for numbers and dates, 1 for logical values)      |
//   |  10 | 2 LE | unique: 0 or 1                                                         |
//   |  12 | 2 LE | descending: 0 or 1 (a flag only; the tree is stored ascending)        |
//   |  14 | 256  | key expression as written, NUL-padded (no NUL when 256 long)           |
//   | 270 | 256  | FOR condition, same form; all zero when there is none                  |
//   | 526 | 498  | unused, 0                                                              |
//
// Free pages: byte 0 = 0x66, bytes 6..9 = the next free page (the free list is a stack whose
// head is in the file header). A new page comes from the free list or is appended at the file
// size. The file never shrinks.
//
// Pages are cached; changes stay in the cache until Flush(), which writes the changed pages
// and then the header with the version counter increased, so that another process that
// compares the first 14 header bytes sees the change.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "xbase/key_value.h"
#include "xbase/nsx_page.h"
#include "xbase/nsx_storage.h"

namespace xbase {

inline constexpr size_t kMaxTags = 50;
inline constexpr size_t kMaxTagNameLength = 11;
inline constexpr size_t kMaxExpressionLength = 256;
inline constexpr uint32_t kNoPage = 0xFFFFFFFFu;

inline constexpr uint8_t kTagFlagPartial = 0x01;
inline constexpr uint8_t kTagFlagChangeOnly = 0x04;
inline constexpr uint8_t kTagFlagCustom = 0x08;

struct TagHeader {
  uint8_t flags = 0;
  uint32_t root = 0;
  KeyType key_type = KeyType::Character;
  uint16_t key_length = 0;
  bool unique = false;
  bool descending = false;
  std::string key;        // key expression
  std::string condition;  // FOR condition, empty when none
};

struct TagEntry {
  std::string name;
  uint32_t header_offset = 0;
  TagHeader header;
};

// Throws the corruption error of an index file: names the file, the offset and the fault.
[[noreturn]] void ThrowIndexCorrupt(const std::string& file, uint64_t offset,
                                    const std::string& what);

class NsxFile {
 public:
  // Reads and checks the header page and every tag header page (ErrorKind::Corrupt naming the
  // offset when they contradict the format). A writable file also has its free list checked.
  static std::unique_ptr<NsxFile> Open(std::unique_ptr<IndexStorage> storage, bool writable);
  // A new, empty index: the header page without tags, written at once.
  static std::unique_ptr<NsxFile> Create(std::unique_ptr<IndexStorage> storage);

  const std::string& name() const { return storage_->name(); }
  bool writable() const { return writable_; }

  // ---- tags ----
  size_t tag_count() const { return tags_.size(); }
  const TagEntry& tag(size_t i) const { return tags_[i]; }
  // Appends a tag to the list or replaces the one at `slot`; writes its tag header page.
  void AddTag(const std::string& name, uint32_t header_offset, const TagHeader& header);
  void ReplaceTag(size_t slot, const TagHeader& header);
  void RemoveTag(size_t slot);  // later tags move up; the caller frees the pages
  // Sets the root of the tag whose header page is at `header_offset`.
  void SetRoot(uint32_t header_offset, uint32_t root);

  // ---- pages ----
  // A tree page (checked reference); valid until the next TrimCache(). `stored_at` is where
  // the reference was read, for the message when it is bad.
  const uint8_t* Page(uint32_t offset, uint64_t stored_at);
  uint8_t* MutablePage(uint32_t offset);
  // A new zeroed page from the free list or the end of the file.
  uint32_t AllocatePage();
  void FreePage(uint32_t offset);
  // Number of pages the file has (including page 0 and pages not yet written).
  uint32_t page_count() const { return next_page_ / kPageSize; }
  // Throws Corrupt unless `ref` is a page offset inside the file (not the header page).
  void CheckRef(uint32_t ref, uint64_t stored_at) const;

  // Writes every changed page and, when anything changed, the header with the version counter
  // increased. Sync() makes it durable.
  void Flush();
  void Sync();
  // Drops cached pages when the cache has grown large (changed pages are written first).
  // Only between operations: page pointers handed out before become invalid.
  void TrimCache();
  // Writes every changed page and empties the cache, whatever its size (a bulk build keeps
  // its cache small with it). Same rules as TrimCache().
  void WriteOut();
  // Re-reads the first 14 header bytes; when another writer changed the file (version, free
  // list or size differ) forgets every cached page and re-reads the tag list. Answers whether
  // it did. Unwritten changes of our own are never dropped: with any, ErrorKind::Usage.
  bool Refresh();

  [[noreturn]] void Corrupt(uint64_t offset, const std::string& what) const {
    ThrowIndexCorrupt(name(), offset, what);
  }

 private:
  struct CachedPage {
    std::array<uint8_t, kPageSize> bytes;
    bool dirty = false;
  };

  NsxFile(std::unique_ptr<IndexStorage> storage, bool writable);
  void ReadHeader();
  TagHeader ReadTagHeader(uint32_t offset, uint64_t stored_at);
  void WriteTagHeaderPage(uint32_t offset, const TagHeader& header);
  void CheckFreeList();
  CachedPage& Load(uint32_t offset);
  void MarkDirty(uint32_t offset, CachedPage& page);
  void WriteHeader();

  std::unique_ptr<IndexStorage> storage_;
  bool writable_ = false;
  std::array<uint8_t, kPageSize> header_{};
  uint16_t version_ = 0;
  uint32_t free_head_ = kNoPage;
  uint32_t size_field_ = 0;
  uint32_t next_page_ = kPageSize;
  uint64_t stored_size_ = 0;
  bool header_dirty_ = false;
  bool pages_dirty_ = false;  // some cached page differs from the file
  std::vector<TagEntry> tags_;
  std::unordered_map<uint32_t, CachedPage> cache_;
  std::vector<uint32_t> dirty_pages_;  // the cached pages with dirty set, each once
};

}  // namespace xbase
