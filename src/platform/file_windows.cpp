// The file system of a Windows computer.
//
// Every file is opened with read, write and delete sharing: our own opens of one file (the
// table, its lock, a new file that is renamed while open) never refuse each other, and what
// keeps a second program out is the lock. A program that opens a table without sharing makes
// our open fail with a sharing violation, which counts as "in use".
//
// Locks: Windows locks byte ranges, and a locked range cannot be read or written through any
// other handle, ours included. The whole-file lock is therefore one byte far beyond any table's
// end (offset 2^62): shared and exclusive there behave like the POSIX whole-file lock, and the
// data stays readable and writable through every open. Windows drops the lock with the handle,
// and with the process when it dies.
#include <cerrno>
#include <thread>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/windows_system.h"

namespace platform {

namespace {

constexpr uint64_t kLockOffset = uint64_t{1} << 62;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kMaxChunk = 1u << 30;  // ReadFile and WriteFile take a 32-bit size
// A file at least this large whose blocks a close would free is closed beside the program.
constexpr uint64_t kFreeInBackgroundBytes = uint64_t{16} << 20;

OVERLAPPED At(uint64_t offset) {
  OVERLAPPED ov{};
  ov.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ov;
}

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Only a file without any name left is closed in the background. A file that was deleted while
// open keeps its name until the last close on most Windows volumes (the deletion is pending):
// closed beside the program, that name would still block a new file of the same name after
// Close() returned, so such a file is closed here and now.
void CloseDescriptor(HANDLE handle) {
  OVERLAPPED ov = At(kLockOffset);
  // Released at once rather than whenever Windows gets round to it after the close.
  ::UnlockFileEx(handle, 0, 1, 0, &ov);
  FILE_STANDARD_INFO info{};
  if (::GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info) &&
      info.NumberOfLinks == 0 &&
      static_cast<uint64_t>(info.EndOfFile.QuadPart) >= kFreeInBackgroundBytes) {
    std::thread([handle] { ::CloseHandle(handle); }).detach();
    return;
  }
  ::CloseHandle(handle);
}

bool Failed(int* error) {
  if (error) *error = windows::LastErrno();
  return false;
}

LockResult LockFailure(int* error) {
  const DWORD code = ::GetLastError();
  *error = windows::ErrnoFromWindows(code);
  return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? LockResult::Busy
                                                                  : LockResult::Failed;
}

class WindowsFile final : public OpenFile {
 public:
  explicit WindowsFile(HANDLE handle) : handle_(handle) {}
  ~WindowsFile() override { CloseDescriptor(handle_); }

  bool ReadAt(uint64_t offset, void* buffer, size_t size, size_t* got, int* error) override {
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
      const DWORD want = static_cast<DWORD>(size - done < kMaxChunk ? size - done : kMaxChunk);
      OVERLAPPED ov = At(offset + done);
      DWORD n = 0;
      if (!::ReadFile(handle_, out + done, want, &n, &ov)) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_HANDLE_EOF) break;
        *error = windows::ErrnoFromWindows(code);
        *got = done;
        return false;
      }
      if (n == 0) break;
      done += n;
    }
    *got = done;
    return true;
  }

  bool WriteAt(uint64_t offset, const void* data, size_t size, int* error) override {
    const auto* in = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
      const DWORD want = static_cast<DWORD>(size - done < kMaxChunk ? size - done : kMaxChunk);
      OVERLAPPED ov = At(offset + done);
      DWORD n = 0;
      if (!::WriteFile(handle_, in + done, want, &n, &ov)) return Failed(error);
      done += n;
    }
    return true;
  }

  bool Size(uint64_t* size, int* error) override {
    LARGE_INTEGER value;
    if (!::GetFileSizeEx(handle_, &value)) return Failed(error);
    *size = static_cast<uint64_t>(value.QuadPart);
    return true;
  }

  bool Truncate(uint64_t size, int* error) override {
    FILE_END_OF_FILE_INFO info{};
    info.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(handle_, FileEndOfFileInfo, &info, sizeof info) ||
           Failed(error);
  }

  bool Sync(const std::source_location&, int* error) override {
    if (::FlushFileBuffers(handle_)) return true;
    DWORD code = ::GetLastError();
    if (code == ERROR_ACCESS_DENIED) {
      // Windows flushes only through a handle that may write: a file opened for reading is
      // flushed through a second, writing handle of the same file.
      const HANDLE writer = ::ReOpenFile(handle_, GENERIC_WRITE, kShareAll, 0);
      if (writer != INVALID_HANDLE_VALUE) {
        const bool flushed = ::FlushFileBuffers(writer) != 0;
        code = ::GetLastError();
        ::CloseHandle(writer);
        if (flushed) return true;
      } else {
        code = ::GetLastError();
      }
    }
    *error = windows::ErrnoFromWindows(code);
    return false;
  }

  // Nothing to start: the system's cache writes changed pages out on its own, and its only call
  // that asks for the write-out (FlushFileBuffers) waits for the disk, which is Sync()'s job.
  void StartWriteOut() override {}

  LockResult Lock(bool exclusive, int* error) override {
    OVERLAPPED ov = At(kLockOffset);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (::LockFileEx(handle_, flags, 0, 1, 0, &ov)) return LockResult::Locked;
    return LockFailure(error);
  }

  // Every lock scheme of xBase engines lies at or above 1,000,000,000 (records, header, whole
  // file); our own whole-file lock at 2^62 stays out of the test. Held only for the test: a
  // locked range cannot be read through any other handle, and a table may be larger than that.
  LockResult LockAllRanges(int* error) override {
    constexpr uint64_t kFirst = 1000000000;
    constexpr uint64_t kLength = kLockOffset - kFirst;
    OVERLAPPED ov = At(kFirst);
    const DWORD low = static_cast<DWORD>(kLength & 0xFFFFFFFFu);
    const DWORD high = static_cast<DWORD>(kLength >> 32);
    if (::LockFileEx(handle_, LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0, low, high,
                     &ov)) {
      ::UnlockFileEx(handle_, 0, low, high, &ov);
      return LockResult::Locked;
    }
    return LockFailure(error);
  }

  bool IsSameFileAs(const std::string& path) const override {
    const HANDLE other =
        ::CreateFileW(windows::WidePath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (other == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION mine, theirs;
    const bool same = ::GetFileInformationByHandle(handle_, &mine) &&
                      ::GetFileInformationByHandle(other, &theirs) &&
                      mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
                      mine.nFileIndexHigh == theirs.nFileIndexHigh &&
                      mine.nFileIndexLow == theirs.nFileIndexLow;
    ::CloseHandle(other);
    return same;
  }

 private:
  HANDLE handle_;
};

class WindowsFileSystem final : public FileSystem {
 public:
  std::unique_ptr<OpenFile> Open(const std::string& path, OpenMode mode, int* error) override {
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    switch (mode) {
      case OpenMode::ReadOnly:
        break;
      case OpenMode::ReadWrite:
        access |= GENERIC_WRITE;
        break;
      case OpenMode::CreateNew:
        access |= GENERIC_WRITE;
        disposition = CREATE_NEW;
        break;
      case OpenMode::CreateTemporary:
        access |= GENERIC_WRITE | DELETE;
        disposition = CREATE_NEW;
        // Deleted by the system with the last handle, also when the process is ended by force;
        // kept in memory where the cache allows.
        attributes = FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE;
        break;
    }
    const std::wstring wide = windows::WidePath(path);
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD code = ::GetLastError();
      *error = code == ERROR_ACCESS_DENIED && IsDirectory(wide) ? EISDIR
                                                                : windows::ErrnoFromWindows(code);
      return nullptr;
    }
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
      ::CloseHandle(handle);
      *error = EINVAL;
      return nullptr;
    }
    return std::make_unique<WindowsFile>(handle);
  }

  // Written through: MoveFileExW returns when the new name is on the disk. Without "replace"
  // an existing name is refused atomically.
  bool Rename(const std::string& from, const std::string& to, bool replace, int* error) override {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return ::MoveFileExW(windows::WidePath(from).c_str(), windows::WidePath(to).c_str(), flags) ||
           Failed(error);
  }

  // Unlike on POSIX, a large file is not held open over the deletion to free its blocks in the
  // background: a deleted file that is still open keeps its name until that close on most
  // Windows volumes, so a new file of that name would be refused meanwhile.
  bool Remove(const std::string& path, int* error) override {
    return ::DeleteFileW(windows::WidePath(path).c_str()) || Failed(error);
  }

  bool Link(const std::string& existing, const std::string& link, int* error) override {
    return ::CreateHardLinkW(windows::WidePath(link).c_str(), windows::WidePath(existing).c_str(),
                             nullptr) ||
           Failed(error);
  }

  bool SymbolicLink(const std::string& target, const std::string& link, int* error) override {
    return ::CreateSymbolicLinkW(windows::WidePath(link).c_str(), windows::WidePath(target).c_str(),
                                 0) ||
           Failed(error);
  }

  bool MakeFolder(const std::string& path, int* error) override {
    return ::CreateDirectoryW(windows::WidePath(path).c_str(), nullptr) || Failed(error);
  }

  bool RemoveFolder(const std::string& path, int* error) override {
    return ::RemoveDirectoryW(windows::WidePath(path).c_str()) || Failed(error);
  }

  // NTFS logs every change of a folder's entries itself, and renames are written through, so
  // nothing is left to flush; the folder's flush is still asked for where Windows allows it (a
  // folder opened for writing), and a folder that is not there fails as on POSIX.
  bool SyncFolder(const std::string& folder, const std::source_location&, int* error) override {
    const std::wstring wide = windows::WidePath(folder);
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      handle = ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      if (handle == INVALID_HANDLE_VALUE) return Failed(error);
    } else {
      ::FlushFileBuffers(handle);
    }
    ::CloseHandle(handle);
    if (!IsDirectory(wide)) {
      if (error) *error = ENOTDIR;
      return false;
    }
    return true;
  }

  bool MakeWritable(const std::string& path, int* error) override {
    return ::SetFileAttributesW(windows::WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL) ||
           Failed(error);
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static WindowsFileSystem system;
  return system;
}

const bool File::kKeepsRangeLock = false;

bool RegularFileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(windows::WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// An open that asks for the right to delete and shares nothing fails while any other open of
// the file exists: exactly the opens that make Windows refuse a rename over the file.
bool CanReplaceFile(const std::string& path, int* error) {
  const std::wstring wide = windows::WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // nothing there to replace
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    if (error) *error = EACCES;
    return false;
  }
  const HANDLE handle = ::CreateFileW(wide.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
    if (error) *error = windows::IsInUseError(code) ? EBUSY : windows::ErrnoFromWindows(code);
    return false;
  }
  ::CloseHandle(handle);
  return true;
}

}  // namespace platform
