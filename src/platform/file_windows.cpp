// Windows implementation of the table engine's file access.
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
#include "platform/file.h"

#include <cerrno>
#include <thread>

#include "platform/windows_system.h"

namespace platform {

namespace {

constexpr uint64_t kLockOffset = uint64_t{1} << 62;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kMaxChunk = 1u << 30;  // ReadFile and WriteFile take a 32-bit size
// A file at least this large whose blocks a close would free is closed beside the program.
constexpr uint64_t kFreeInBackgroundBytes = uint64_t{16} << 20;

HANDLE AsHandle(std::intptr_t fd) {
  return reinterpret_cast<HANDLE>(fd);
}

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

}  // namespace

// Nothing to start: the system's cache writes changed pages out on its own, and its only call
// that asks for the write-out (FlushFileBuffers) waits for the disk, which is Sync()'s job.
void StartWriteOut(std::intptr_t fd) {
  (void)fd;
}

// Only a file without any name left is closed in the background. A file that was deleted while
// open keeps its name until the last close on most Windows volumes (the deletion is pending):
// closed beside the program, that name would still block a new file of the same name after
// Close() returned, so such a file is closed here and now.
void CloseDescriptor(std::intptr_t fd) {
  const HANDLE handle = AsHandle(fd);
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
    error_ =
        code == ERROR_ACCESS_DENIED && IsDirectory(wide) ? EISDIR : windows::ErrnoFromWindows(code);
    return false;
  }
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    error_ = EINVAL;
    return false;
  }
  fd_ = reinterpret_cast<std::intptr_t>(handle);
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
    const DWORD want = static_cast<DWORD>(size - done < kMaxChunk ? size - done : kMaxChunk);
    OVERLAPPED ov = At(offset + done);
    DWORD n = 0;
    if (!::ReadFile(AsHandle(fd_), out + done, want, &n, &ov)) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_HANDLE_EOF) break;
      error_ = windows::ErrnoFromWindows(code);
      *got = done;
      return false;
    }
    if (n == 0) break;
    done += n;
  }
  *got = done;
  return true;
}

bool File::WriteAt(uint64_t offset, const void* data, size_t size) {
  const auto* in = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const DWORD want = static_cast<DWORD>(size - done < kMaxChunk ? size - done : kMaxChunk);
    OVERLAPPED ov = At(offset + done);
    DWORD n = 0;
    if (!::WriteFile(AsHandle(fd_), in + done, want, &n, &ov)) {
      error_ = windows::LastErrno();
      return false;
    }
    done += n;
  }
  return true;
}

bool File::Size(uint64_t* size) {
  LARGE_INTEGER value;
  if (!::GetFileSizeEx(AsHandle(fd_), &value)) {
    error_ = windows::LastErrno();
    return false;
  }
  *size = static_cast<uint64_t>(value.QuadPart);
  return true;
}

bool File::Truncate(uint64_t size) {
  FILE_END_OF_FILE_INFO info{};
  info.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (!::SetFileInformationByHandle(AsHandle(fd_), FileEndOfFileInfo, &info, sizeof info)) {
    error_ = windows::LastErrno();
    return false;
  }
  return true;
}

bool File::Sync() {
  if (::FlushFileBuffers(AsHandle(fd_))) return true;
  DWORD code = ::GetLastError();
  if (code == ERROR_ACCESS_DENIED) {
    // Windows flushes only through a handle that may write: a file opened for reading is
    // flushed through a second, writing handle of the same file.
    const HANDLE writer = ::ReOpenFile(AsHandle(fd_), GENERIC_WRITE, kShareAll, 0);
    if (writer != INVALID_HANDLE_VALUE) {
      const bool flushed = ::FlushFileBuffers(writer) != 0;
      code = ::GetLastError();
      ::CloseHandle(writer);
      if (flushed) return true;
    } else {
      code = ::GetLastError();
    }
  }
  error_ = windows::ErrnoFromWindows(code);
  return false;
}

LockResult File::Lock(bool exclusive) {
  OVERLAPPED ov = At(kLockOffset);
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (::LockFileEx(AsHandle(fd_), flags, 0, 1, 0, &ov)) return LockResult::Locked;
  const DWORD code = ::GetLastError();
  error_ = windows::ErrnoFromWindows(code);
  return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? LockResult::Busy
                                                                  : LockResult::Failed;
}

// Every lock scheme of xBase engines lies at or above 1,000,000,000 (records, header, whole
// file); our own whole-file lock at 2^62 stays out of the test. Held only for the test: a
// locked range cannot be read through any other handle, and a table may be larger than that.
const bool File::kKeepsRangeLock = false;

LockResult File::LockAllRanges() {
  constexpr uint64_t kFirst = 1000000000;
  constexpr uint64_t kLength = kLockOffset - kFirst;
  OVERLAPPED ov = At(kFirst);
  const DWORD low = static_cast<DWORD>(kLength & 0xFFFFFFFFu);
  const DWORD high = static_cast<DWORD>(kLength >> 32);
  if (::LockFileEx(AsHandle(fd_), LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0, low, high,
                   &ov)) {
    ::UnlockFileEx(AsHandle(fd_), 0, low, high, &ov);
    return LockResult::Locked;
  }
  const DWORD code = ::GetLastError();
  error_ = windows::ErrnoFromWindows(code);
  return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? LockResult::Busy
                                                                  : LockResult::Failed;
}

bool File::IsSameFileAs(const std::string& path) const {
  if (fd_ < 0) return false;
  const HANDLE other =
      ::CreateFileW(windows::WidePath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (other == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION mine, theirs;
  const bool same = ::GetFileInformationByHandle(AsHandle(fd_), &mine) &&
                    ::GetFileInformationByHandle(other, &theirs) &&
                    mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
                    mine.nFileIndexHigh == theirs.nFileIndexHigh &&
                    mine.nFileIndexLow == theirs.nFileIndexLow;
  ::CloseHandle(other);
  return same;
}

// The swap is written through: MoveFileExW returns when the new name is on the disk.
bool RenameReplacing(const std::string& from, const std::string& to, int* error) {
  if (!::MoveFileExW(windows::WidePath(from).c_str(), windows::WidePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    if (error) *error = windows::LastErrno();
    return false;
  }
  return true;
}

bool RemoveFileIfExists(const std::string& path, int* error) {
  if (::DeleteFileW(windows::WidePath(path).c_str())) return true;
  const DWORD code = ::GetLastError();
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
  if (error) *error = windows::ErrnoFromWindows(code);
  return false;
}

// NTFS logs every change of a folder's entries itself, and the renames of a replacement are
// written through, so nothing is left to flush; the folder's flush is still asked for where
// Windows allows it (a folder opened for writing), and a folder that is not there fails as on
// POSIX.
bool SyncFolder(const std::string& folder, int* error) {
  const std::wstring wide = windows::WidePath(folder.empty() ? "." : folder);
  HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    handle = ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (error) *error = windows::LastErrno();
      return false;
    }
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
