// The file system of a POSIX computer. Locks are flock() locks: they belong to the open file
// description, so two opens in one process see each other, and they vanish with the process,
// so a crashed program never leaves a table locked.
//
// A file whose last name goes (replaced by a rename, or deleted) is held open over that call
// when it is large, and closed beside the program: freeing its blocks takes a file system a
// noticeable time, which the program would otherwise stand still for.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/file.h"
#include "platform/file_system.h"

namespace platform {

namespace {

// A file at least this large whose blocks a close would free is closed beside the program.
constexpr uint64_t kFreeInBackgroundBytes = uint64_t{16} << 20;

// Closes `fd`. When that frees the blocks of a large file (its last name is gone), its lock is
// released at once and the close itself happens beside the program.
void CloseDescriptor(int fd) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_nlink == 0 &&
      static_cast<uint64_t>(st.st_size) >= kFreeInBackgroundBytes) {
    ::flock(fd, LOCK_UN);
    std::thread([fd] { ::close(fd); }).detach();
    return;
  }
  ::close(fd);
}

// Opens a large regular file at `path` for reading, to be closed by CloseDescriptor once its
// name is gone; -1 when there is nothing worth holding.
int HoldIfLarge(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) < kFreeInBackgroundBytes) {
    return -1;
  }
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void Release(int held) {
  if (held >= 0) CloseDescriptor(held);
}

bool Failed(int* error) {
  if (error) *error = errno;
  return false;
}

class PosixFile final : public OpenFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { CloseDescriptor(fd_); }

  bool ReadAt(uint64_t offset, void* buffer, size_t size, size_t* got, int* error) override {
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        *got = done;
        return Failed(error);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    *got = done;
    return true;
  }

  bool WriteAt(uint64_t offset, const void* data, size_t size, int* error) override {
    const auto* in = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return Failed(error);
      }
      done += static_cast<size_t>(n);
    }
    return true;
  }

  bool Size(uint64_t* size, int* error) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Failed(error);
    *size = static_cast<uint64_t>(st.st_size);
    return true;
  }

  bool Truncate(uint64_t size, int* error) override {
    int rc;
    do {
      rc = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    return rc == 0 || Failed(error);
  }

  bool Sync(const std::source_location&, int* error) override {
    return ::fsync(fd_) == 0 || Failed(error);
  }

  void StartWriteOut() override {
#ifdef SYNC_FILE_RANGE_WRITE
    // Starts the write-out of the file's changed pages without waiting for it; the later
    // fsync() still makes it durable. A failure here changes nothing.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  }

  LockResult Lock(bool exclusive, int* error) override {
    int rc;
    do {
      rc = ::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return LockResult::Locked;
    *error = errno;
    return errno == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
  }

  LockResult LockAllRanges(int* error) override {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;  // from byte 0 to beyond any end (length 0)
    if (::fcntl(fd_, F_OFD_GETLK, &probe) != 0) {
      // A file system without record locks: nobody can hold one there.
      if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return LockResult::Locked;
      *error = errno;
      return LockResult::Failed;
    }
    if (probe.l_type != F_UNLCK) {
      *error = EWOULDBLOCK;
      return LockResult::Busy;
    }
    const int mode = ::fcntl(fd_, F_GETFL);
    if (mode < 0 || (mode & O_ACCMODE) == O_RDONLY) return LockResult::Locked;  // tested only
    struct flock hold {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_OFD_SETLK, &hold) == 0) return LockResult::Locked;
    *error = errno;
    if (errno == EAGAIN || errno == EACCES) return LockResult::Busy;  // taken since the test
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return LockResult::Locked;
    return LockResult::Failed;
  }

  bool IsSameFileAs(const std::string& path) const override {
    struct stat mine, theirs;
    if (::fstat(fd_, &mine) != 0 || ::stat(path.c_str(), &theirs) != 0) return false;
    return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
  }

 private:
  int fd_;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<OpenFile> Open(const std::string& path, OpenMode mode, int* error) override {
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
    int fd;
    do {
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      *error = errno;
      return nullptr;
    }
    auto file = std::make_unique<PosixFile>(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      *error = errno;
      return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
      *error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return nullptr;
    }
    // The file this call just created: without a name nothing is left behind to clean up.
    if (mode == OpenMode::CreateTemporary && ::unlink(path.c_str()) != 0) {
      *error = errno;
      return nullptr;
    }
    return file;
  }

  bool Rename(const std::string& from, const std::string& to, bool replace, int* error) override {
    if (!replace) {
      // link() refuses an existing name atomically; the old name goes once the new one is there.
      if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
      }
      if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return Failed(error);
      struct stat st;  // a file system without hard links
      if (::lstat(to.c_str(), &st) == 0) {
        if (error) *error = EEXIST;
        return false;
      }
    }
    const int held = replace ? HoldIfLarge(to) : -1;
    const bool renamed = ::rename(from.c_str(), to.c_str()) == 0;
    const int number = errno;
    Release(held);
    if (!renamed && error) *error = number;
    return renamed;
  }

  bool Remove(const std::string& path, int* error) override {
    const int held = HoldIfLarge(path);
    const bool removed = ::unlink(path.c_str()) == 0;
    const int number = errno;
    Release(held);
    if (!removed && error) *error = number;
    return removed;
  }

  bool Link(const std::string& existing, const std::string& link, int* error) override {
    return ::link(existing.c_str(), link.c_str()) == 0 || Failed(error);
  }

  bool SymbolicLink(const std::string& target, const std::string& link, int* error) override {
    return ::symlink(target.c_str(), link.c_str()) == 0 || Failed(error);
  }

  bool MakeFolder(const std::string& path, int* error) override {
    return ::mkdir(path.c_str(), 0777) == 0 || Failed(error);
  }

  bool RemoveFolder(const std::string& path, int* error) override {
    return ::rmdir(path.c_str()) == 0 || Failed(error);
  }

  bool SyncFolder(const std::string& folder, const std::source_location&, int* error) override {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failed(error);
    const bool ok = ::fsync(fd) == 0;
    if (!ok && error) *error = errno;
    ::close(fd);
    return ok;
  }

  // A file without the owner's write permission counts as read-only, as a read-only file on
  // Windows does; only that bit is added.
  bool MakeWritable(const std::string& path, int* error) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return Failed(error);
    if (st.st_mode & S_IWUSR) return true;
    return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0 || Failed(error);
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem system;
  return system;
}

const bool File::kKeepsRangeLock = true;

bool RegularFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CanReplaceFile(const std::string&, int*) {
  return true;
}

}  // namespace platform
