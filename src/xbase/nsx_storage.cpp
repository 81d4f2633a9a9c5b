/*
 * Opens, creates or wraps disk files as index storage and does the reading and writing for the
 * in-memory kind. Failed file operations become an Error of kind Io with a German message and the
 * system error code, while a read that runs past the end only returns false. Creating a file also
 * empties it, so its earlier contents are gone once the call returns.
 */
#include "xbase/nsx_storage.h"

#include <cstring>

#include "platform/file.h"
#include "platform/system_error.h"
#include "xbase/error.h"

namespace xbase {

namespace {

class FileIndexStorage : public IndexStorage {
 public:
  FileIndexStorage(platform::File file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}

  const std::string& name() const override { return path_; }

  uint64_t Size() override {
    uint64_t size = 0;
    if (!file_.Size(&size)) Fail("Die Größe von");
    return size;
  }

  bool Read(uint64_t offset, uint8_t* out, size_t size) override {
    size_t got = 0;
    if (!file_.ReadAt(offset, out, size, &got)) Fail("Lesen aus");
    // Fewer bytes than asked for means the file ended inside the range, which is not an I/O error.
    return got == size;
  }

  void Write(uint64_t offset, const uint8_t* data, size_t size) override {
    if (!file_.WriteAt(offset, data, size)) Fail("Schreiben in");
  }

  void Truncate(uint64_t size) override {
    if (!file_.Truncate(size)) Fail("Kürzen von");
  }

  void Sync() override {
    if (!file_.Sync()) Fail("Sichern von");
  }

 private:
  // Reads the error state of file_, so it has to run before another operation on that file. The
  // argument is the start of a sentence: "Lesen aus" becomes "Lesen aus Indexdatei <path>
  // fehlgeschlagen: ...".
  [[noreturn]] void Fail(const char* what) {
    throw Error(ErrorKind::Io,
                std::string(what) + " Indexdatei " + path_ +
                    " fehlgeschlagen: " + platform::SystemErrorText(file_.error()),
                file_.error());
  }

  platform::File file_;
  std::string path_;
};

}  // namespace

std::unique_ptr<IndexStorage> OpenIndexFile(const std::string& path, bool writable) {
  platform::File file;
  if (!file.Open(path, writable ? platform::OpenMode::ReadWrite : platform::OpenMode::ReadOnly)) {
    throw Error(ErrorKind::Io,
                "Die Indexdatei " + path +
                    " lässt sich nicht öffnen: " + platform::SystemErrorText(file.error()),
                file.error());
  }
  return std::make_unique<FileIndexStorage>(std::move(file), path);
}

std::unique_ptr<IndexStorage> CreateIndexFile(const std::string& path) {
  platform::File file;
  // An existing file makes the first attempt fail and is then opened by the second. The message
  // below reports the error of the second attempt.
  if (!file.Open(path, platform::OpenMode::CreateNew) &&
      !file.Open(path, platform::OpenMode::ReadWrite)) {
    throw Error(ErrorKind::Io,
                "Die Indexdatei " + path +
                    " lässt sich nicht anlegen: " + platform::SystemErrorText(file.error()),
                file.error());
  }
  auto storage = std::make_unique<FileIndexStorage>(std::move(file), path);
  storage->Truncate(0);
  return storage;
}

std::unique_ptr<IndexStorage> WrapIndexFile(platform::File file, const std::string& path) {
  return std::make_unique<FileIndexStorage>(std::move(file), path);
}

bool MemoryIndexStorage::Read(uint64_t offset, uint8_t* out, size_t size) {
  // The first test keeps the subtraction from wrapping, and subtracting avoids an overflow in
  // offset + size. With 100 bytes, offset 90 and size 20, 10 < 20 gives false.
  if (offset > bytes_.size() || bytes_.size() - offset < size) return false;
  std::memcpy(out, bytes_.data() + offset, size);
  return true;
}

void MemoryIndexStorage::Write(uint64_t offset, const uint8_t* data, size_t size) {
  // A write beyond the end zero-fills the gap: with 10 bytes stored, 4 bytes at offset 20 give 24,
  // and bytes 10 to 19 are zero.
  if (bytes_.size() < offset + size) bytes_.resize(offset + size);
  std::memcpy(bytes_.data() + offset, data, size);
}

}  // namespace xbase
