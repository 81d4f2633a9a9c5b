// The queries of fs.h on Windows. The file system matches names without regard to case
// itself, so every operation passes a path through as given; '/' and '\' both separate, and a
// drive ("C:") or a network share ("//server/share") may lead. Only ResolvePath asks the file
// system for the spelling on disk, for what the user is shown.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/fs_system.h"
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

std::optional<uint64_t> FreeBytes(const std::string& folder) {
  ULARGE_INTEGER available;
  if (!::GetDiskFreeSpaceExW(windows::WidePath(folder).c_str(), &available, nullptr, nullptr)) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(available.QuadPart);
}

namespace native {

bool IsSeparator(char c) {
  return platform::IsSeparator(c);
}

size_t RootLength(const std::string& path) {
  return platform::RootLength(path);
}

std::string PathForSystem(const std::string& path) {
  return path;
}

std::optional<EntryInfo> Entry(const std::string& path) {
  const auto data = Attributes(path);
  if (!data) return std::nullopt;
  return EntryInfo{IsDirectory(*data), (data->dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0,
                   (uint64_t{data->nFileSizeHigh} << 32) | data->nFileSizeLow};
}

bool SameFile(const std::string& a, const std::string& b) {
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const auto open = [](const std::string& path) {
    return ::CreateFileW(windows::WidePath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  };
  const HANDLE ha = open(a);
  const HANDLE hb = open(b);
  BY_HANDLE_FILE_INFORMATION ia, ib;
  const bool same = ha != INVALID_HANDLE_VALUE && hb != INVALID_HANDLE_VALUE &&
                    ::GetFileInformationByHandle(ha, &ia) &&
                    ::GetFileInformationByHandle(hb, &ib) &&
                    ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
                    ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
  if (ha != INVALID_HANDLE_VALUE) ::CloseHandle(ha);
  if (hb != INVALID_HANDLE_VALUE) ::CloseHandle(hb);
  return same;
}

bool CopyPermissions(const std::string&, const std::string&) {
  return true;
}

unsigned long ProcessNumber() {
  return static_cast<unsigned long>(::GetCurrentProcessId());
}

}  // namespace native

}  // namespace platform
