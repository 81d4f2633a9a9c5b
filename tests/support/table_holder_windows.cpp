// The second process of TableHolder (declared in xbase_tables.h) on Windows: the helper
// program vlup-hold-table, started with pipes for its input (closed to release the table)
// and its output (where it reports that it holds the table).
#include <io.h>
#include <windows.h>

#include <map>
#include <stdexcept>
#include <string>

#include "platform/windows_system.h"
#include "support/xbase_tables.h"

namespace testing_support {

namespace {

// Process handles by process id: the header keeps only the id.
std::map<pid_t, HANDLE>& Processes() {
  static std::map<pid_t, HANDLE> processes;
  return processes;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The helper's arguments for `kind`: the table through the component, or the data file's path
// after the option that names the way another program holds it.
std::string HelperArguments(const std::string& folder, const std::string& file, HoldKind kind) {
  const std::string path = Quoted(folder + "/" + file);
  switch (kind) {
    case HoldKind::ComponentExclusive:
      break;
    case HoldKind::SharedWithRecordLock:
      return "--satzsperre " + path;
    case HoldKind::WholeFileExclusive:
      return "--exklusiv " + path;
    case HoldKind::RecordLockOnly:
    case HoldKind::OpenFileDescriptionLock:
      return "--nur-satzsperre " + path;
    case HoldKind::FileLockOnly:
      return "--dateisperre " + path;
    case HoldKind::ByteZeroLock:
      return "--byte-null " + path;
    case HoldKind::OpenWithoutLock:
      return "--ohne-sperre " + path;
  }
  return Quoted(folder) + " " + Quoted(file);
}

}  // namespace

TableHolder::TableHolder(const std::string& folder, const std::string& file, HoldKind kind) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE child_in_read, child_in_write, child_out_read, child_out_write;
  if (!::CreatePipe(&child_in_read, &child_in_write, &inherit, 0) ||
      !::CreatePipe(&child_out_read, &child_out_write, &inherit, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  ::SetHandleInformation(child_in_write, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(child_out_read, HANDLE_FLAG_INHERIT, 0);

  const std::string helper = std::string(VLUP_BINARY_DIR) + "/tests/vlup-hold-table.exe";
  std::wstring command =
      platform::windows::Wide(Quoted(helper) + " " + HelperArguments(folder, file, kind));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in_read;
  startup.hStdOutput = child_out_write;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  const bool started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
  ::CloseHandle(child_in_read);
  ::CloseHandle(child_out_write);
  if (!started) {
    ::CloseHandle(child_in_write);
    ::CloseHandle(child_out_read);
    throw std::runtime_error("cannot start " + helper);
  }
  ::CloseHandle(process.hThread);
  char answer = 0;
  DWORD got = 0;
  const bool read = ::ReadFile(child_out_read, &answer, 1, &got, nullptr) && got == 1;
  ::CloseHandle(child_out_read);
  if (!read || answer != 'R') {
    ::CloseHandle(child_in_write);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hProcess);
    throw std::runtime_error("the second process could not open " + folder + "/" + file);
  }
  child_ = static_cast<pid_t>(process.dwProcessId);
  Processes()[child_] = process.hProcess;
  release_fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(child_in_write), 0);
}

TableHolder::~TableHolder() {
  if (release_fd_ >= 0) _close(release_fd_);
  release_fd_ = -1;
  const auto process = Processes().find(child_);
  if (process != Processes().end()) {
    ::WaitForSingleObject(process->second, INFINITE);
    ::CloseHandle(process->second);
    Processes().erase(process);
  }
  child_ = -1;
}

}  // namespace testing_support
