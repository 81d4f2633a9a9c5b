// Low-level file access for the table engine: one open file with positioned reads and writes,
// flushing, truncation and whole-file advisory locks, plus the folder operations that crash-safe
// replacement needs (rename over a target, flush a folder). All of it goes through the current
// FileSystem (platform/file_system.h).
//
// Nothing here throws for a failing call: each operation answers false (or a LockResult) and
// keeps the operating system's error number, so that the caller can word the message. Paths are
// used exactly as given (resolve them with ResolvePath first when case must not matter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <source_location>
#include <string>

#include "platform/file_system.h"

namespace platform {

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool Open(const std::string& path, OpenMode mode);
  bool IsOpen() const { return open_ != nullptr; }
  void Close();  // also releases a lock held through this file

  // Reads up to `size` bytes at `offset`; `*got` is less than `size` only at the end of file.
  bool ReadAt(uint64_t offset, void* buffer, size_t size, size_t* got);
  // Writes all `size` bytes at `offset`, or fails.
  bool WriteAt(uint64_t offset, const void* data, size_t size);
  bool Size(uint64_t* size);
  bool Truncate(uint64_t size);
  // Data and metadata reach the disk. Large writes are handed to the disk in the background as
  // they come (every few megabytes), so that this call waits for the last part only: a
  // program with a window must not stand still for the whole file at its end.
  bool Sync(const std::source_location& where = std::source_location::current());

  // Whole-file advisory lock, shared or exclusive, never waiting. Locks belong to this open
  // file: a second File on the same path conflicts with it, also inside one process. A lock
  // lasts until the file is closed.
  LockResult Lock(bool exclusive);
  // Byte-range locks of other programs: Busy when another program (or another open of the file)
  // holds a record, header or file lock at any offset, in whichever lock scheme (xBase engines
  // lock records far beyond the data, file servers map their clients' locks to these). On POSIX
  // these are fcntl() locks, classic and per open file; a file open for writing then keeps an
  // exclusive lock over all of it until it is closed, so that no such program locks a record
  // meanwhile (our own locks are flock() locks, which these do not touch). On Windows the
  // ranges are only tested: a range lock there stops reads through other handles, ours too.
  // Locked also where the file system keeps no such locks: then nobody holds one.
  LockResult LockAllRanges();
  // Whether LockAllRanges keeps its lock while the file stays open (POSIX) or only tests
  // (Windows, where an open file of ours would also stop our own rename over it).
  static const bool kKeepsRangeLock;

  // True when `path` currently names the file that is open here (same device and inode).
  bool IsSameFileAs(const std::string& path) const;

  int error() const { return error_; }

 private:
  bool NotOpen();  // a call on a File that is not open: EBADF, false

  std::unique_ptr<OpenFile> open_;
  int error_ = 0;
  uint64_t written_unsynced_ = 0;  // bytes written since the background write-out began
};

// Renames `from` to `to`, replacing `to` when it exists (atomic on one file system).
bool RenameReplacing(const std::string& from, const std::string& to, int* error);
// Removes a file; true also when it did not exist.
bool RemoveFileIfExists(const std::string& path, int* error);
// Makes the entries of a folder (created, renamed, removed files) durable.
bool SyncFolder(const std::string& folder, int* error,
                const std::source_location& where = std::source_location::current());
// A regular file exists at exactly this path.
bool RegularFileExists(const std::string& path);
// Whether `path` (when it exists) can be renamed over or removed now. Windows refuses both for
// a file that any program has open (`*error` EBUSY) or that is read-only (EACCES); POSIX
// replaces an open file, so there the answer is always true.
bool CanReplaceFile(const std::string& path, int* error);

}  // namespace platform
