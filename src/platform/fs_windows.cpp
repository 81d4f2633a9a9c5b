// File-system operations on Windows. The file system matches names without regard to case
// itself, so every operation passes a path through as given; '/' and '\' both separate, and a
// drive ("C:") or a network share ("//server/share") may lead. Only ResolvePath asks the file
// system for the spelling on disk, for what the user is shown.
//
// Copying works as on POSIX: the copy is written to a fresh hidden file in the target folder,
// flushed, and moved over the target (MoveFileExW, written through), so a target is either the
// old file or the whole copy.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/fs.h"
#include "platform/windows_system.h"

namespace platform {

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> Attributes(const std::string& path) {
  if (path.empty()) return std::nullopt;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(windows::WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  return data;
}

bool IsDirectory(const WIN32_FILE_ATTRIBUTE_DATA& data) {
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && IsSeparator(path[end - 1])) --end;
  size_t cut = std::string::npos;
  for (size_t i = end; i-- > 0;) {
    if (IsSeparator(path[i])) {
      cut = i;
      break;
    }
  }
  if (cut == std::string::npos) {
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  }
  if (cut == 0 || (cut == 2 && path[1] == ':')) return path.substr(0, cut + 1);  // a root
  return path.substr(0, cut);
}

// The length of the part of `path` that names a root and cannot be created: "C:", "C:/",
// "/", "//server/share/".
size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    size_t seen = 0;
    for (size_t i = 2; i < path.size(); ++i) {
      if (IsSeparator(path[i]) && ++seen == 2) return i + 1;
    }
    return path.size();
  }
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  return IsSeparator(path[0]) ? 1 : 0;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// How often a long file operation tells its progress.
constexpr uint64_t kProgressBytes = uint64_t{1} << 20;

bool CopyContent(HANDLE in, HANDLE out, uint64_t total, const FileProgress& progress) {
  std::vector<char> buffer(1 << 16);
  uint64_t copied = 0;
  uint64_t told = 0;
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      return false;
    }
    if (got == 0) return true;
    DWORD done = 0;
    while (done < got) {
      DWORD written = 0;
      if (!::WriteFile(out, buffer.data() + done, got - done, &written, nullptr)) return false;
      done += written;
    }
    // No write-out is started here: the system's cache writes a file's pages out on its own,
    // and the only call that asks for it (FlushFileBuffers) waits for the disk.
    copied += got;
    if (progress && copied - told >= kProgressBytes) {
      told = copied;
      progress(copied, std::max(total, copied));
    }
  }
}

HANDLE CreateTemporaryFile(const std::string& folder, std::string& name) {
  static LONG counter = 0;
  const std::string prefix =
      folder + "/.vlup-copy-" + std::to_string(::GetCurrentProcessId()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix + std::to_string(::InterlockedIncrement(&counter)) + ".tmp";
    const HANDLE handle = ::CreateFileW(windows::WidePath(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION ia, ib;
  return ::GetFileInformationByHandle(a, &ia) && ::GetFileInformationByHandle(b, &ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

}  // namespace

// Each existing component takes the name the folder lists for it (FindFirstFileW of the exact
// name answers the stored spelling); separators, the root and what does not exist stay as given.
std::string ResolvePath(const std::string& path) {
  const size_t root = RootLength(path);
  std::string out = path.substr(0, root);
  bool resolvable = true;
  size_t i = root;
  while (i < path.size()) {
    if (IsSeparator(path[i])) {
      out += path[i++];
      continue;
    }
    size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string component = path.substr(i, end - i);
    i = end;
    if (!resolvable || component == "." || component == ".." ||
        component.find_first_of("*?") != std::string::npos) {
      out += component;
      continue;
    }
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(windows::WidePath(out + component).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      resolvable = false;
      out += component;
      continue;
    }
    ::FindClose(search);
    out += windows::Narrow(found.cFileName);
  }
  return out;
}

bool FileExists(const std::string& path) {
  const auto data = Attributes(path);
  return data && !IsDirectory(*data);
}

bool DirectoryExists(const std::string& path) {
  const auto data = Attributes(path);
  return data && IsDirectory(*data);
}

// A read-only target is not replaced, as the system's own copy refuses it.
bool CopyFile(const std::string& source, const std::string& target, bool fail_if_exists,
              const FileProgress& progress) {
  if (source.empty() || target.empty() || IsSeparator(target.back())) return false;
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  Handle in(::CreateFileW(windows::WidePath(source).c_str(), GENERIC_READ, kShareAll, nullptr,
                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in.valid()) return false;

  const auto target_data = Attributes(target);
  if (target_data) {
    if (fail_if_exists || IsDirectory(*target_data)) return false;
    if (target_data->dwFileAttributes & FILE_ATTRIBUTE_READONLY) return false;
    // The same file under two spellings: its content is already the source's.
    Handle existing(::CreateFileW(windows::WidePath(target).c_str(), FILE_READ_ATTRIBUTES,
                                  kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (existing.valid() && SameFile(in.get(), existing.get())) return true;
  }

  const std::string folder = FolderOf(target);
  std::string temporary;
  Handle out(CreateTemporaryFile(folder, temporary));
  if (!out.valid()) return false;
  LARGE_INTEGER source_size{};
  const uint64_t total =
      ::GetFileSizeEx(in.get(), &source_size) ? static_cast<uint64_t>(source_size.QuadPart) : 0;
  bool ok = CopyContent(in.get(), out.get(), total, progress);
  if (ok) ok = ::FlushFileBuffers(out.get()) != 0;
  if (!out.Close()) ok = false;
  in.Close();
  const std::wstring wide_temporary = windows::WidePath(temporary);
  if (ok) {
    // Not hidden once it has its name; without "replace" an existing name is refused
    // atomically, so a target that appeared meanwhile is not replaced.
    ::SetFileAttributesW(wide_temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    ok = ::MoveFileExW(wide_temporary.c_str(), windows::WidePath(target).c_str(),
                       MOVEFILE_WRITE_THROUGH | (fail_if_exists ? 0 : MOVEFILE_REPLACE_EXISTING)) !=
         0;
  }
  if (!ok) ::DeleteFileW(wide_temporary.c_str());
  if (ok && progress) progress(total, total);
  return ok;
}

std::optional<int64_t> ModificationSeconds(const std::string& path) {
  const auto data = Attributes(path);
  if (!data || IsDirectory(*data)) return std::nullopt;
  // 100-nanosecond steps since 1601 -> seconds since 1970.
  const uint64_t ticks =
      (uint64_t{data->ftLastWriteTime.dwHighDateTime} << 32) | data->ftLastWriteTime.dwLowDateTime;
  constexpr uint64_t kTicksPerSecond = 10000000;
  constexpr uint64_t kSecondsFrom1601To1970 = 11644473600;
  return static_cast<int64_t>(ticks / kTicksPerSecond) -
         static_cast<int64_t>(kSecondsFrom1601To1970);
}

bool SameFileContent(const std::string& a, const std::string& b, const FileProgress& progress) {
  File fa, fb;
  if (!fa.Open(a, OpenMode::ReadOnly) || !fb.Open(b, OpenMode::ReadOnly)) return false;
  uint64_t size_a = 0, size_b = 0;
  if (!fa.Size(&size_a) || !fb.Size(&size_b) || size_a != size_b) return false;
  constexpr size_t kChunk = 64 * 1024;
  std::vector<char> buffer_a(kChunk), buffer_b(kChunk);
  for (uint64_t offset = 0; offset < size_a; offset += kChunk) {
    size_t got_a = 0, got_b = 0;
    if (!fa.ReadAt(offset, buffer_a.data(), kChunk, &got_a) ||
        !fb.ReadAt(offset, buffer_b.data(), kChunk, &got_b) || got_a != got_b ||
        std::memcmp(buffer_a.data(), buffer_b.data(), got_a) != 0) {
      return false;
    }
    if (got_a < kChunk) {
      if (offset + got_a != size_a) return false;
      break;
    }
    if (progress && (offset + kChunk) % kProgressBytes == 0) progress(offset + kChunk, size_a);
  }
  if (progress) progress(size_a, size_a);
  return true;
}

// Unlike on POSIX, the file is not held open over the deletion to free its blocks in the
// background: a deleted file that is still open keeps its name until that close on most
// Windows volumes, so a new file of that name would be refused meanwhile.
bool DeleteFile(const std::string& path) {
  const auto data = Attributes(path);
  if (!data || IsDirectory(*data)) return false;
  return ::DeleteFileW(windows::WidePath(path).c_str()) != 0;
}

bool SetAttributesNormal(const std::string& path) {
  const auto data = Attributes(path);
  if (!data) return false;
  if (IsDirectory(*data)) return (data->dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
  return ::SetFileAttributesW(windows::WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
}

bool ForceDirectories(const std::string& path, int* error) {
  const auto fail = [error](int number) {
    if (error != nullptr) *error = number;
    return false;
  };
  if (path.empty()) return fail(ENOENT);
  const size_t root = RootLength(path);
  for (size_t pos = root; pos <= path.size(); ++pos) {
    if (pos < path.size() && !IsSeparator(path[pos])) continue;
    const std::string prefix = path.substr(0, pos);
    if (prefix.size() <= root || IsSeparator(prefix.back())) continue;  // a root, or "//"
    const auto data = Attributes(prefix);
    if (data) {
      if (!IsDirectory(*data)) return fail(ENOTDIR);
      continue;
    }
    if (!::CreateDirectoryW(windows::WidePath(prefix).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      return fail(windows::LastErrno());
    }
  }
  const auto data = Attributes(path);
  if (!data) return fail(ENOENT);
  return IsDirectory(*data) || fail(ENOTDIR);
}

namespace {

std::vector<std::string> ListEntries(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const std::wstring pattern = windows::WidePath(folder + "/*");
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folders) continue;
    const std::string name = windows::Narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> ListFolders(const std::string& folder) {
  return ListEntries(folder, true);
}

std::vector<std::string> ListFiles(const std::string& folder) {
  return ListEntries(folder, false);
}

bool RemoveEmptyFolder(const std::string& folder) {
  return ::RemoveDirectoryW(windows::WidePath(folder).c_str()) != 0;
}

bool LinkFile(const std::string& existing, const std::string& link) {
  return ::CreateHardLinkW(windows::WidePath(link).c_str(), windows::WidePath(existing).c_str(),
                           nullptr) != 0;
}

std::optional<uint64_t> FreeBytes(const std::string& folder) {
  ULARGE_INTEGER available;
  if (!::GetDiskFreeSpaceExW(windows::WidePath(folder).c_str(), &available, nullptr, nullptr)) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(available.QuadPart);
}

}  // namespace platform
