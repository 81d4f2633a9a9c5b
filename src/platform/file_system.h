// The one door through which the program changes the disk: every open file, write, flush,
// rename, deletion, folder creation and folder flush of the engine, the run journal, the run
// marker, backups, old copies, restore and price lists passes a FileSystem. Queries that
// change nothing (does a file exist, the entries of a folder, the spelling of a name on disk)
// ask the system directly.
//
// The program uses the system's file system (SystemFileSystem). A test puts another in its
// place for a while (FileSystemScope): one that keeps what a disk would keep through a power
// cut, or one that fails a chosen operation with "disk full" or an I/O error. A replacement
// usually forwards each call to the file system it replaced and watches or changes the answer.
//
// Flushes name their call site (std::source_location, filled in by the caller's compiler), so
// that a test can leave out the flushes of one place and show what they protect.
//
// As in the rest of platform/, nothing here throws for a failing call: each operation answers
// false (or a LockResult) and gives the system's error number through `error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <source_location>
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
  Failed,  // the system refused the call (see error)
};

// One open file of a FileSystem. Closed when destroyed.
class OpenFile {
 public:
  virtual ~OpenFile() = default;

  // Reads up to `size` bytes at `offset`; `*got` is less than `size` only at the end of file.
  virtual bool ReadAt(uint64_t offset, void* buffer, size_t size, size_t* got, int* error) = 0;
  // Writes all `size` bytes at `offset`, or fails.
  virtual bool WriteAt(uint64_t offset, const void* data, size_t size, int* error) = 0;
  virtual bool Size(uint64_t* size, int* error) = 0;
  virtual bool Truncate(uint64_t size, int* error) = 0;
  // Data and metadata reach the disk.
  virtual bool Sync(const std::source_location& where, int* error) = 0;
  // Asks the disk to write what was written so far in the background (no wait, no promise).
  virtual void StartWriteOut() = 0;
  virtual LockResult Lock(bool exclusive, int* error) = 0;
  virtual LockResult LockAllRanges(int* error) = 0;
  virtual bool IsSameFileAs(const std::string& path) const = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // nullptr on failure, with `*error` set.
  virtual std::unique_ptr<OpenFile> Open(const std::string& path, OpenMode mode, int* error) = 0;
  // Gives `from` the name `to`. With `replace` an existing `to` is replaced in one step;
  // without, an existing `to` makes the call fail (EEXIST) and nothing changes.
  virtual bool Rename(const std::string& from, const std::string& to, bool replace, int* error) = 0;
  // Removes the name of a file (not a folder); ENOENT when there is none.
  virtual bool Remove(const std::string& path, int* error) = 0;
  // A second name for an existing file (a hard link).
  virtual bool Link(const std::string& existing, const std::string& link, int* error) = 0;
  // A symbolic link `link` that points to `target`.
  virtual bool SymbolicLink(const std::string& target, const std::string& link, int* error) = 0;
  // One folder whose parent exists; EEXIST when the name is taken.
  virtual bool MakeFolder(const std::string& path, int* error) = 0;
  virtual bool RemoveFolder(const std::string& path, int* error) = 0;
  // The entries of the folder (created, renamed, removed names) reach the disk.
  virtual bool SyncFolder(const std::string& folder, const std::source_location& where,
                          int* error) = 0;
  // The file may be written by its owner (no read-only flag).
  virtual bool MakeWritable(const std::string& path, int* error) = 0;
};

// The file system of this computer.
FileSystem& SystemFileSystem();

// The file system the program uses now: the system's, unless a FileSystemScope is alive.
FileSystem& CurrentFileSystem();

// Puts `replacement` in place of the current file system while it lives. Scopes nest; the
// replacement must outlive the scope. Meant for tests: not for use while other threads of the
// program open or change files.
class FileSystemScope {
 public:
  explicit FileSystemScope(FileSystem& replacement);
  ~FileSystemScope();
  FileSystemScope(const FileSystemScope&) = delete;
  FileSystemScope& operator=(const FileSystemScope&) = delete;

 private:
  FileSystem* previous_;
};

}  // namespace platform
