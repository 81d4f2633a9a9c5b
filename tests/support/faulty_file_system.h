// A file system for tests that fails a chosen operation as a disk does that is full or that
// cannot write or read a block: no superuser, no small file system mounted for the test, so it
// works on Windows as on Linux.
//
// It passes every call on to the file system it replaces and counts the operations of the
// chosen kinds (below), from 1, optionally only those on a path that holds a given part (a
// rename counts for its source and its target). The operation with the chosen number fails
// with the chosen error, and writes nothing:
// - ENOSPC (or EDQUOT): the disk is full from then on. That operation fails, and so does every
//   later one that needs room, counted or not: every write (also one over bytes a file already
//   has, as on a disk that writes each change to new blocks), a truncation that lengthens a
//   file, an open that creates a file (a scratch file too), a new name for a file (a link), a
//   folder creation. The disk stays full until Free(), whatever the program removes meanwhile,
//   as a disk that others fill too. Opens of existing files, reads, truncations that shorten,
//   renames, removals and flushes still work.
// - any other error (EIO): only that one operation fails, a block that could not be written
//   or read once; the next call of the same kind works again.
//
// Flushes are counted and may fail, but reach the replaced file system only with
// `pass_flushes`: no power is cut here, so the data need not be on the disk, and on the
// system's file system the flushes would cost most of a run's time.
//
// What it does not model: the room itself (no sizes: the program's question for the free
// space, platform::FreeBytes, still asks the real disk), a write that is cut off part way,
// data lost behind a failed flush, a rename that needs room, and what changes the disk past
// this layer (permission bits, the files of other programs).
//
// The operations are counted in one order over all threads; a run without a fault
// (`fail_at` 0) lists every operation, so that a test can choose its numbers from a run of
// the program as it is, not from numbers written into the test.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace testing_support {

class FaultyFileSystem : public platform::FileSystem {
 public:
  // The kinds of operations; a set of them is a bitwise or.
  enum Kind : unsigned {
    kWrite = 1u << 0,   // a write into an open file, or a truncation
    kCreate = 1u << 1,  // an open that creates a file or opens one for writing
    kRename = 1u << 2,
    kFolder = 1u << 3,  // a folder creation
    kFlush = 1u << 4,   // a file's or a folder's flush
    kRead = 1u << 5,    // a read from an open file
  };

  struct Fault {
    unsigned kinds = 0;    // the operations counted
    uint64_t fail_at = 0;  // the counted operation that fails; 0: none
    int error = 0;         // its error (see the top)
    // When not empty: only operations on a path that holds this part count (ASCII letters
    // without regard to case; '/' also stands for '\').
    std::string path_part;
    // Flushes go on to the replaced file system (see the top).
    bool pass_flushes = false;
  };

  // One operation as the program asked for it.
  struct Operation {
    Kind kind;
    std::string path;  // a rename: its target
    std::string from;  // a rename: its source
  };

  // "Schreiben", "Anlegen", ... for messages of tests.
  static std::string KindName(Kind kind);

  explicit FaultyFileSystem(Fault fault,
                            platform::FileSystem& inner = platform::SystemFileSystem());

  // Whether the fault happened.
  bool failed() const;
  // Room on the disk again: what needs room works from now on.
  void Free();
  bool passes_flushes() const { return fault_.pass_flushes; }
  // Every operation of the kinds above so far, in order, counted for the fault or not.
  std::vector<Operation> operations() const;

  // The numbers (for Fault::fail_at with these `kinds` and no path part) of the operations of
  // `kinds` in `operations` on a path that holds `path_part` (a rename: either of its two),
  // from the first operation of any kind on a path that holds `after` on (all when empty).
  static std::vector<uint64_t> Numbers(const std::vector<Operation>& operations, unsigned kinds,
                                       const std::string& path_part, const std::string& after = {});

  // platform::FileSystem
  std::unique_ptr<platform::OpenFile> Open(const std::string& path, platform::OpenMode mode,
                                           int* error) override;
  bool Rename(const std::string& from, const std::string& to, bool replace, int* error) override;
  bool Remove(const std::string& path, int* error) override;
  bool Link(const std::string& existing, const std::string& link, int* error) override;
  bool SymbolicLink(const std::string& target, const std::string& link, int* error) override;
  bool MakeFolder(const std::string& path, int* error) override;
  bool RemoveFolder(const std::string& path, int* error) override;
  bool SyncFolder(const std::string& folder, const std::source_location& where,
                  int* error) override;
  bool MakeWritable(const std::string& path, int* error) override;

  // For the open files of this file system: false with `*error` set when the operation
  // fails. `needs_room`: the operation fails on a full disk too.
  bool Pass(Operation operation, bool needs_room, int* error);

 private:
  bool DiskFullError() const;

  const Fault fault_;
  platform::FileSystem& inner_;
  mutable std::mutex mutex_;  // the index sorter writes on a second thread
  uint64_t counted_ = 0;
  bool failed_ = false;
  bool full_ = false;
  std::vector<Operation> operations_;
};

}  // namespace testing_support
