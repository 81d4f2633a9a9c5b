// The SMT memo file of a table: memo texts stored in runs of blocks, with a free-run list.
//
// Header (first 512 bytes, integers little-endian):
//
// | Offset | Size | Meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 4    | next free block at the end of the file (the append point)               |
// | 4      | 4    | block size in bytes (we write 64 in new files); 0 is invalid            |
// | 8      | 8    | signature "SIxMemo" + NUL                                               |
// | 16     | 2    | 0                                                                       |
// | 18     | 2    | number of free-run entries (0 .. 82)                                    |
// | 20     | 492  | free runs, 6 bytes each: u16 length in blocks, u32 first block;         |
// |        |      | written sorted by length, shortest first; unused entries are 0          |
//
// Block b starts at byte b * block size, counted from the start of the file, so the header
// occupies the first ceil(512 / block size) blocks and block 0 never holds data. A text is
// stored as its raw bytes in ceil(length / block size) consecutive blocks, without header or
// padding; type and length live in the DBF record.
//
// Memo reference in the DBF record (10 bytes, binary, little-endian):
//
// | Offset | Size | Meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 2    | value type: 1 = text; 0x2020 (two blanks) = no memo                     |
// | 2      | 4    | length of the text in bytes                                             |
// | 6      | 4    | first block; 0 = no data (an empty text is 01 00 00 00 00 00 00 00 00 00)|
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace xbase {

inline constexpr size_t kMemoRefSize = 10;
inline constexpr size_t kSmtHeaderSize = 512;
inline constexpr uint32_t kNewMemoBlockSize = 64;

class SmtFile {
 public:
  // The 512 bytes of a new, empty memo file.
  static std::vector<uint8_t> NewFileHeader(uint32_t block_size);

  // Takes an open memo file (`name` for messages) and reads its header. `shared`: other
  // programs may write the file too, so its header is read again before every change.
  // Throws Error(Corrupt) for a damaged header, Error(Io) for a failed read.
  void Attach(platform::File file, const std::string& name, bool shared, bool writable);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  uint32_t block_size() const { return block_size_; }

  // The text that a memo reference points to ("" for no memo and for an empty text).
  // `where` names the record and field for messages. Throws Error(Corrupt) for a reference
  // outside the file or of a value type other than text.
  std::string Read(const uint8_t* ref, const std::string& where);

  // Stores `text` (nullopt: no memo) in place of the memo that `old_ref` points to, and writes
  // the new reference to `new_ref` (which may be the same bytes). The old run is freed first,
  // so its blocks can be reused at once.
  void Write(const uint8_t* old_ref, const std::optional<std::string_view>& text, uint8_t* new_ref);

 private:
  struct FreeRun {
    uint32_t start;
    uint32_t length;  // in blocks
  };

  void LoadHeader();
  void CheckForWriting();
  void StoreHeader();
  void FreeRunAt(uint32_t start, uint32_t length);
  uint32_t Allocate(uint32_t blocks);
  uint32_t HeaderBlocks() const { return (kSmtHeaderSize + block_size_ - 1) / block_size_; }
  [[noreturn]] void Damaged(const std::string& what, uint64_t offset) const;
  [[noreturn]] void IoFailed(const std::string& what) const;

  platform::File file_;
  std::string name_;
  bool shared_ = false;
  bool writable_ = false;
  uint8_t header_[kSmtHeaderSize] = {};
  uint32_t block_size_ = 0;
  uint32_t next_free_ = 0;
  std::vector<FreeRun> free_runs_;
  bool free_list_valid_ = false;
};

}  // namespace xbase
