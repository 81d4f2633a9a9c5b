// Where the bytes of an index file live: a file on disk or a buffer in memory (tests and the
// fuzz target open index images without touching the disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"

namespace xbase {

class IndexStorage {
 public:
  virtual ~IndexStorage() = default;

  // The name used in messages (the file's path).
  virtual const std::string& name() const = 0;
  virtual uint64_t Size() = 0;
  // Reads `size` bytes at `offset`; false when the storage ends before them.
  virtual bool Read(uint64_t offset, uint8_t* out, size_t size) = 0;
  virtual void Write(uint64_t offset, const uint8_t* data, size_t size) = 0;
  virtual void Truncate(uint64_t size) = 0;
  // Makes written bytes durable.
  virtual void Sync() = 0;
};

// Opens an existing index file (ErrorKind::Io when it cannot be opened), or creates it empty
// (an existing file is truncated).
std::unique_ptr<IndexStorage> OpenIndexFile(const std::string& path, bool writable);
std::unique_ptr<IndexStorage> CreateIndexFile(const std::string& path);
// Uses a file that the caller has already opened (and locked, as a table does with its
// production index); `path` is for messages.
std::unique_ptr<IndexStorage> WrapIndexFile(platform::File file, const std::string& path);

// An index image in memory.
class MemoryIndexStorage : public IndexStorage {
 public:
  MemoryIndexStorage(std::vector<uint8_t> bytes, std::string name)
      : bytes_(std::move(bytes)), name_(std::move(name)) {}
  const std::string& name() const override { return name_; }
  uint64_t Size() override { return bytes_.size(); }
  bool Read(uint64_t offset, uint8_t* out, size_t size) override;
  void Write(uint64_t offset, const uint8_t* data, size_t size) override;
  void Truncate(uint64_t size) override { bytes_.resize(size); }
  void Sync() override {}

 private:
  std::vector<uint8_t> bytes_;
  std::string name_;
};

}  // namespace xbase
