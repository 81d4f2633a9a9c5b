// Low-level file access for the table engine: one open file with positioned reads and writes,
// flushing, truncation and whole-file advisory locks, plus the folder operations that crash-safe
// replacement needs (rename over a target, flush a folder).
//
// Nothing here throws for a failing call: each operation answers false (or a LockResult) and
// keeps the operating system's error number, so that the caller can word the message. Paths are
// used exactly as given (resolve them with ResolvePath first when case must not matter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class OpenMode {
  ReadOnly,
  ReadWrite,
  CreateNew,  // read and write; fails when the file exists
  // As CreateNew, for a scratch file that must not outlive its use: it is gone once closed,
  // and also when the process is killed or the computer stops (on POSIX it loses its name at
  // once; on Windows the system deletes it with the last handle).
  CreateTemporary,
};

enum class LockResult {
  Locked,  // the lock is held through this open file
  Busy,    // another open of the file holds a conflicting lock
  Failed,  // the system refused the call (see error())
};

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool Open(const std::string& path, OpenMode mode);
  bool IsOpen() const { return fd_ >= 0; }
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
  bool Sync();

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
  std::intptr_t fd_ = -1;  // the file descriptor; on Windows the HANDLE (-1: none)
  int error_ = 0;
  uint64_t written_unsynced_ = 0;  // bytes written since the background write-out began
};

// Renames `from` to `to`, replacing `to` when it exists (atomic on one file system).
bool RenameReplacing(const std::string& from, const std::string& to, int* error);
// Removes a file; true also when it did not exist.
bool RemoveFileIfExists(const std::string& path, int* error);
// Makes the entries of a folder (created, renamed, removed files) durable.
bool SyncFolder(const std::string& folder, int* error);
// A regular file exists at exactly this path.
bool RegularFileExists(const std::string& path);
// Whether `path` (when it exists) can be renamed over or removed now. Windows refuses both for
// a file that any program has open (`*error` EBUSY) or that is read-only (EACCES); POSIX
// replaces an open file, so there the answer is always true.
bool CanReplaceFile(const std::string& path, int* error);
// Closes `fd` (on Windows a HANDLE). When that frees the blocks of a large file (its last name is
// gone), its lock is released at once and the close itself happens beside the program, so that the
// program does not stand still while the file system frees them.
void CloseDescriptor(std::intptr_t fd);
// Asks the disk to write the changed pages of the open file `fd` in the background (no wait,
// no guarantee; fsync() makes them durable). Large writes call it as they go.
void StartWriteOut(std::intptr_t fd);

}  // namespace platform
