// The second process of TableHolder (declared in xbase_tables.h), made with fork().
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/xbase_tables.h"
#include "xbase/environment.h"

namespace testing_support {

namespace {

constexpr off_t kRecordLockBase = 1000000000;  // record n at base + n, the file lock at base + 1

bool RangeLock(int fd, int command, off_t start, off_t length) {
  // The empty braces also zero l_pid, which F_OFD_SETLK demands.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return ::fcntl(fd, command, &lock) == 0;
}

// Holds the data file the way `kind` says, through descriptors that stay open until the
// process ends; false when it cannot.
bool HoldLikeAnotherProgram(const std::string& path, HoldKind kind) {
  // The descriptor is not closed on success: closing it would drop the flock and the fcntl locks
  // at once.
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  switch (kind) {
    case HoldKind::SharedWithRecordLock:
      // LOCK_NB and F_SETLK make a conflict fail at once instead of waiting, so the parent gets an
      // answer.
      return ::flock(fd, LOCK_SH | LOCK_NB) == 0 && RangeLock(fd, F_SETLK, kRecordLockBase + 1, 1);
    case HoldKind::WholeFileExclusive:
      return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    case HoldKind::RecordLockOnly:
      return RangeLock(fd, F_SETLK, kRecordLockBase + 1, 1);
    case HoldKind::FileLockOnly:
      // Covers base + 1 to base + 1000000000, the lock bytes of records 1 to 1000000000, so it
      // conflicts with a lock on one of those records.
      return RangeLock(fd, F_SETLK, kRecordLockBase + 1, kRecordLockBase);
    case HoldKind::ByteZeroLock:
      return RangeLock(fd, F_SETLK, 0, 1);
    case HoldKind::OpenFileDescriptionLock:
      return RangeLock(fd, F_OFD_SETLK, kRecordLockBase + 1, 1);
    case HoldKind::OpenWithoutLock:
      return true;
    case HoldKind::ComponentExclusive:
      break;
  }
  return false;
}

}  // namespace

// Returns only once the child has reported its hold through `ready`; from then on the child waits
// on `release` until the destructor closes the other end.
TableHolder::TableHolder(const std::string& folder, const std::string& file, HoldKind kind) {
  int ready[2];
  int release[2];
  if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
  child_ = fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    close(ready[0]);
    // The child must give up its own copy of the write end, or its read below would never see the
    // end of the pipe.
    close(release[1]);
    char answer = 'R';
    try {
      if (kind != HoldKind::ComponentExclusive) {
        if (!HoldLikeAnotherProgram(folder + "/" + file, kind)) throw std::runtime_error("hold");
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        char byte;
        // Nothing is written to this pipe; read() returns 0 once the last write end is closed,
        // which also happens when the parent dies.
        while (read(release[0], &byte, 1) > 0) {
        }
        _exit(0);
      }
      xbase::Environment env;
      xbase::Table table(env);
      table.SetDatabaseName(folder);
      table.SetTableName(file);
      table.SetExclusive(true);
      table.Open();
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      char byte;
      while (read(release[0], &byte, 1) > 0) {
      }
    } catch (...) {
      answer = 'E';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
    }
    _exit(0);  // no destructors: the lock goes with the process
  }
  // Without this the read below would hang if the child died before answering; now it returns 0
  // and counts as a failure.
  close(ready[1]);
  close(release[0]);
  release_fd_ = release[1];
  char answer = 0;
  const ssize_t n = read(ready[0], &answer, 1);
  close(ready[0]);
  if (n != 1 || answer != 'R') {
    // The destructor does not run after a throw here, so the pipe end is closed and the child
    // reaped on the spot.
    close(release_fd_);
    release_fd_ = -1;
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    throw std::runtime_error("the second process could not open " + folder + "/" + file);
  }
}

TableHolder::~TableHolder() {
  // Must come before waitpid: the child ends only when this pipe closes. After the wait its locks
  // are gone too.
  if (release_fd_ >= 0) close(release_fd_);
  release_fd_ = -1;
  if (child_ > 0) {
    int status = 0;
    waitpid(child_, &status, 0);
  }
  child_ = -1;
}

}  // namespace testing_support
