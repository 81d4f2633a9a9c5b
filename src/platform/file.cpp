// The table engine's file access over the current file system. What differs between systems
// (the open file itself, locks, flushing) is the FileSystem's; here are the parts that are the
// same everywhere: error keeping, the background write-out of long writes, the folder calls.
#include "platform/file.h"

#include <cerrno>

namespace platform {

namespace {

// After this many bytes written the disk is asked to write them out in the background, so
// that the flush at the end waits for the last part only: a program with a window must not
// stand still for the whole file at its end.
constexpr uint64_t kWriteBehindBytes = uint64_t{16} << 20;

}  // namespace

bool File::NotOpen() {
  error_ = EBADF;
  return false;
}

File::~File() = default;
File::File(File&& other) noexcept = default;
File& File::operator=(File&& other) noexcept = default;

bool File::Open(const std::string& path, OpenMode mode) {
  Close();
  error_ = 0;
  written_unsynced_ = 0;
  open_ = CurrentFileSystem().Open(path, mode, &error_);
  if (open_ == nullptr && error_ == 0) error_ = EIO;
  return open_ != nullptr;
}

void File::Close() {
  open_.reset();
}

bool File::ReadAt(uint64_t offset, void* buffer, size_t size, size_t* got) {
  if (open_ == nullptr) return NotOpen();
  return open_->ReadAt(offset, buffer, size, got, &error_);
}

bool File::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (open_ == nullptr) return NotOpen();
  if (!open_->WriteAt(offset, data, size, &error_)) return false;
  written_unsynced_ += size;
  if (written_unsynced_ >= kWriteBehindBytes) {
    written_unsynced_ = 0;
    open_->StartWriteOut();
  }
  return true;
}

bool File::Size(uint64_t* size) {
  if (open_ == nullptr) return NotOpen();
  return open_->Size(size, &error_);
}

bool File::Truncate(uint64_t size) {
  if (open_ == nullptr) return NotOpen();
  return open_->Truncate(size, &error_);
}

bool File::Sync(const std::source_location& where) {
  if (open_ == nullptr) return NotOpen();
  written_unsynced_ = 0;
  return open_->Sync(where, &error_);
}

LockResult File::Lock(bool exclusive) {
  if (open_ == nullptr) return NotOpen() ? LockResult::Locked : LockResult::Failed;
  return open_->Lock(exclusive, &error_);
}

LockResult File::LockAllRanges() {
  if (open_ == nullptr) return NotOpen() ? LockResult::Locked : LockResult::Failed;
  return open_->LockAllRanges(&error_);
}

bool File::IsSameFileAs(const std::string& path) const {
  return open_ != nullptr && open_->IsSameFileAs(path);
}

bool RenameReplacing(const std::string& from, const std::string& to, int* error) {
  int number = 0;
  if (CurrentFileSystem().Rename(from, to, /*replace=*/true, &number)) return true;
  if (error) *error = number;
  return false;
}

bool RemoveFileIfExists(const std::string& path, int* error) {
  int number = 0;
  if (CurrentFileSystem().Remove(path, &number) || number == ENOENT) return true;
  if (error) *error = number;
  return false;
}

bool SyncFolder(const std::string& folder, int* error, const std::source_location& where) {
  int number = 0;
  if (CurrentFileSystem().SyncFolder(folder.empty() ? "." : folder, where, &number)) return true;
  if (error) *error = number;
  return false;
}

}  // namespace platform
