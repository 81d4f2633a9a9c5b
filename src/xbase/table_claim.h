// The hold on a table that comes before anything of it is touched: before one of its files is
// deleted, copied over or replaced, the update makes sure that no other program has the table,
// and keeps other programs from locking it until the table is in place.
//
// What counts as "another program has it" (each file of the set that exists: data, memo, index,
// long names):
//  - Windows: the file is open anywhere without delete sharing (an ordinary program, or an
//    xBase program in either mode); Windows would refuse to replace it. A read-only file.
//  - a whole-file lock, shared or exclusive: flock() on POSIX (ours, and an xBase engine's on
//    Linux), our lock byte on Windows;
//  - a byte-range lock at any offset: record, header, append and file locks of every xBase lock
//    scheme (fcntl() locks on POSIX, classic or per open file; LockFileEx() on Windows).
//  - A file that cannot be opened for writing (write-protected, or the folder is): it could
//    be replaced, but the shop has protected it, so it is left as it is.
//
// While the claim is held, POSIX keeps an exclusive fcntl() lock over each file, so that an
// xBase program that opens the table meanwhile cannot lock a record or append. Our own table
// component uses flock() and is not hindered; it takes its own exclusive lock when it opens
// or replaces the table, and its replacement checks once more before the commit (see
// replacement.cpp). On Windows the claim is a check: a lock held there would stop our own
// reads and renames, and the replacement's commit refuses a file that is open elsewhere.
#pragma once

#include <string>
#include <vector>

#include "platform/file.h"

namespace xbase {

class TableClaim {
 public:
  TableClaim() = default;
  TableClaim(TableClaim&&) = default;
  TableClaim& operator=(TableClaim&&) = default;

  // Claims the table `file` in `folder` (a missing table is claimed trivially: there is
  // nothing of it to touch). Error(InUse) naming how another program holds it; Error(Io) for a
  // file that cannot be written or checked, with the system's reason. A replacement that a
  // crash interrupted is finished or cleaned first, as an open would.
  static TableClaim Take(const std::string& folder, const std::string& file);

  // Lets other programs lock the table again.
  void Release() { held_.clear(); }

 private:
  std::vector<platform::File> held_;
};

}  // namespace xbase
