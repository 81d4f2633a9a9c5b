/*
 * Converts text between UTF-8 and UTF-16 and translates Windows error codes into errno values.
 * Both directions of the conversion ask the system for the length first and convert in a second
 * call; the path variants then swap the separators. The error half is a plain table, whose results
 * SystemErrorText can word. Nothing here keeps state, apart from the thread's last error that
 * LastErrno reads.
 */
#include <cerrno>

#include "platform/system_error.h"  // EDQUOT
#include "platform/windows_system.h"

namespace platform::windows {

namespace {

constexpr DWORD kDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED, not in every header

std::wstring ToWide(const std::string& text) {
  // The system call rejects a length of 0, so empty text is answered without it.
  if (text.empty()) return {};
  // With an explicit length the count includes no terminating zero, so the string gets exactly the
  // converted characters.
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string ToNarrow(const std::wstring& text) {
  // As in ToWide, a length of 0 would be an error for the system call.
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring Wide(const std::string& text) {
  return ToWide(text);
}

std::wstring WidePath(const std::string& path) {
  std::wstring out = ToWide(path);
  for (wchar_t& c : out) {
    if (c == L'/') c = L'\\';
  }
  return out;
}

std::string Narrow(const std::wstring& text) {
  return ToNarrow(text);
}

std::string NarrowPath(const std::wstring& path) {
  std::string out = ToNarrow(path);
  // Going byte by byte cannot split a letter: in UTF-8 every byte of a multi-byte character is
  // 0x80 or above, and the backslash is 0x5C.
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

int ErrnoFromWindows(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS:
      return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
      return EACCES;
    case ERROR_PRIVILEGE_NOT_HELD:
      return EPERM;
    // Kept apart from the lock errors below, because EBUSY and EAGAIN have different texts in
    // SystemErrorText.
    case ERROR_SHARING_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return EBUSY;
    case ERROR_LOCK_VIOLATION:
    case ERROR_LOCK_FAILED:
      return EAGAIN;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case kDiskQuotaExceeded:
      return EDQUOT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
      return ENODEV;
    case ERROR_SEM_TIMEOUT:
      return ETIMEDOUT;
    case ERROR_OPERATION_ABORTED:
      return EINTR;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_NEGATIVE_SEEK:
      return EINVAL;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
      return EIO;
    default:
      // Not one of the numbers above: kept apart from every errno value, so that the message
      // shows the system's own code ("Systemfehler 1000112" for code 112).
      return 1000000 + static_cast<int>(code);
  }
}

int LastErrno() {
  // To be called right after the failed system call, since a further call may overwrite the
  // thread's last error.
  return ErrnoFromWindows(::GetLastError());
}

// Takes the raw Windows code, not the errno value. The set is narrower than the EBUSY and EAGAIN
// groups above: ERROR_LOCK_FAILED answers false.
bool IsInUseError(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
         code == ERROR_USER_MAPPED_FILE;
}

}  // namespace platform::windows
