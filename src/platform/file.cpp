// POSIX implementation of the table engine's file access. Locks are flock() locks: they
// belong to the open file description, so two opens in one process see each other, and they
// vanish with the process, so a crashed program never leaves a table locked.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform {

namespace {

// After this many bytes written the disk is asked to write them out in the background.
constexpr uint64_t kWriteBehindBytes = uint64_t{16} << 20;
// A file at least this large whose blocks a close would free is closed beside the program.
constexpr uint64_t kFreeInBackgroundBytes = uint64_t{16} << 20;

}  // namespace

void StartWriteOut(std::intptr_t descriptor) {
  const int fd = static_cast<int>(descriptor);
#ifdef SYNC_FILE_RANGE_WRITE
  // Starts the write-out of the file's changed pages without waiting for it; the later
  // fsync() still makes it durable. A failure here changes nothing.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

void CloseDescriptor(std::intptr_t descriptor) {
  const int fd = static_cast<int>(descriptor);
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_nlink == 0 &&
      static_cast<uint64_t>(st.st_size) >= kFreeInBackgroundBytes) {
    // The last name of a large file is gone (replaced or deleted): this close frees its
    // blocks, which takes a file system a noticeable time. The lock goes now, as with any
    // close; the freeing happens beside the program.
    ::flock(fd, LOCK_UN);
    std::thread([fd] { ::close(fd); }).detach();
    return;
  }
  ::close(fd);
}

File::~File() {
  Close();
}

File::File(File&& other) noexcept
    : fd_(other.fd_), error_(other.error_), written_unsynced_(other.written_unsynced_) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    error_ = other.error_;
    written_unsynced_ = other.written_unsynced_;
    other.fd_ = -1;
  }
  return *this;
}

bool File::Open(const std::string& path, OpenMode mode) {
  Close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::ReadOnly:
      flags |= O_RDONLY;
      break;
    case OpenMode::ReadWrite:
      flags |= O_RDWR;
      break;
    case OpenMode::CreateNew:
    case OpenMode::CreateTemporary:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  do {
    fd_ = ::open(path.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    error_ = errno;
    Close();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    Close();
    return false;
  }
  // The file this call just created: without a name nothing is left behind to clean up.
  if (mode == OpenMode::CreateTemporary && ::unlink(path.c_str()) != 0) {
    error_ = errno;
    Close();
    return false;
  }
  error_ = 0;
  return true;
}

void File::Close() {
  if (fd_ >= 0) {
    CloseDescriptor(fd_);
    fd_ = -1;
  }
}

bool File::ReadAt(uint64_t offset, void* buffer, size_t size, size_t* got) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      *got = done;
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  *got = done;
  return true;
}

bool File::WriteAt(uint64_t offset, const void* data, size_t size) {
  const auto* in = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  written_unsynced_ += size;
  if (written_unsynced_ >= kWriteBehindBytes) {
    written_unsynced_ = 0;
    StartWriteOut(fd_);
  }
  return true;
}

bool File::Size(uint64_t* size) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    error_ = errno;
    return false;
  }
  *size = static_cast<uint64_t>(st.st_size);
  return true;
}

bool File::Truncate(uint64_t size) {
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    error_ = errno;
    return false;
  }
  return true;
}

bool File::Sync() {
  written_unsynced_ = 0;
  if (::fsync(fd_) != 0) {
    error_ = errno;
    return false;
  }
  return true;
}

LockResult File::Lock(bool exclusive) {
  int rc;
  do {
    rc = ::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return LockResult::Locked;
  error_ = errno;
  return errno == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
}

const bool File::kKeepsRangeLock = true;

LockResult File::LockAllRanges() {
  const int fd = static_cast<int>(fd_);
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;  // from byte 0 to beyond any end (length 0)
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) {
    // A file system without record locks: nobody can hold one there.
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return LockResult::Locked;
    error_ = errno;
    return LockResult::Failed;
  }
  if (probe.l_type != F_UNLCK) {
    error_ = EWOULDBLOCK;
    return LockResult::Busy;
  }
  const int mode = ::fcntl(fd, F_GETFL);
  if (mode < 0 || (mode & O_ACCMODE) == O_RDONLY) return LockResult::Locked;  // tested only
  struct flock hold {};
  hold.l_type = F_WRLCK;
  hold.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &hold) == 0) return LockResult::Locked;
  error_ = errno;
  if (errno == EAGAIN || errno == EACCES) return LockResult::Busy;  // taken since the test
  if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return LockResult::Locked;
  return LockResult::Failed;
}

bool File::IsSameFileAs(const std::string& path) const {
  struct stat mine, theirs;
  if (fd_ < 0 || ::fstat(fd_, &mine) != 0 || ::stat(path.c_str(), &theirs) != 0) return false;
  return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

bool RenameReplacing(const std::string& from, const std::string& to, int* error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    if (error) *error = errno;
    return false;
  }
  return true;
}

bool RemoveFileIfExists(const std::string& path, int* error) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    if (error) *error = errno;
    return false;
  }
  return true;
}

bool SyncFolder(const std::string& folder, int* error) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = errno;
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  if (!ok && error) *error = errno;
  ::close(fd);
  return ok;
}

bool RegularFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CanReplaceFile(const std::string&, int*) {
  return true;
}

}  // namespace platform
