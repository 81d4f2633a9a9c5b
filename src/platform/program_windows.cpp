// The program's own location and its command line on Windows. The arguments are taken from
// the system as UTF-16 (main()'s are in the ANSI code page and lose every letter outside it)
// and kept as UTF-8; a path comes with '/' as its separator, as the program writes paths.
#include "platform/windows_system.h"
// after <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/alias.h"
#include "platform/fs.h"

namespace platform {

namespace {
std::vector<std::string>& Arguments() {
  static std::vector<std::string> args;
  return args;
}
}  // namespace

void SetCommandLine(int argc, char** argv) {
  std::vector<std::string>& args = Arguments();
  args.clear();
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide != nullptr && count == argc) {
    for (int i = 0; i < count; ++i) args.push_back(windows::Narrow(wide[i]));
  } else {
    args.assign(argv, argv + argc);
  }
  for (std::string& arg : args) {
    for (char& c : arg) {
      if (c == '\\') c = kSeparator;
    }
  }
  if (wide != nullptr) ::LocalFree(wide);
}

std::string ParamStr(int index) {
  if (index < 0 || index >= static_cast<int>(Arguments().size())) return {};
  return Arguments()[index];
}

std::string ProgramFile() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return ParamStr(0);
    if (n < buffer.size()) {
      buffer.resize(n);
      return windows::NarrowPath(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramDir() {
  const std::string file = ProgramFile();
  const size_t slash = file.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0 || (slash == 2 && file[1] == ':')) return file.substr(0, slash + 1);
  return file.substr(0, slash);
}

bool IsAbsolutePath(const std::string& path) {
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (path.size() >= 3 && path[1] == ':' && separator(path[2])) return true;
  return !path.empty() && separator(path[0]);
}

std::string CurrentFolder() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return {};
  std::wstring buffer(size, L'\0');
  buffer.resize(::GetCurrentDirectoryW(size, buffer.data()));
  return windows::NarrowPath(buffer);
}

std::string ProgramFileName(const std::string& stem) {
  return stem + ".exe";
}

std::string SystemAliasFile() {
  const DWORD size = ::GetEnvironmentVariableW(L"ProgramData", nullptr, 0);
  std::wstring folder;
  if (size > 0) {
    folder.resize(size);
    folder.resize(::GetEnvironmentVariableW(L"ProgramData", folder.data(), size));
  }
  if (folder.empty()) folder = L"C:\\ProgramData";
  return windows::NarrowPath(folder) + "/veldra/alias.cfg";
}

bool SystemHasDrives() {
  return true;
}

}  // namespace platform
