// The program's own location and its command line.
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/alias.h"
#include "platform/fs.h"

namespace platform {

namespace {
// Built on the first call, so it depends on no order of static initialisation; SetCommandLine
// replaces its contents and ParamStr reads them.
std::vector<std::string>& Arguments() {
  static std::vector<std::string> args;
  return args;
}
}  // namespace

void SetCommandLine(int argc, char** argv) {
  Arguments().assign(argv, argv + argc);
}

std::string ParamStr(int index) {
  // Also covers index 0 before SetCommandLine has run: the list is empty then, and the answer is
  // an empty string.
  if (index < 0 || index >= static_cast<int>(Arguments().size())) return {};
  return Arguments()[index];
}

std::string ProgramFile() {
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so its return value has to give the length of the string
  // built below.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ParamStr(0);
  return std::string(buffer, static_cast<size_t>(n));
}

std::string ProgramDir() {
  const std::string file = ProgramFile();
  const size_t slash = file.rfind(kSeparator);
  if (slash == std::string::npos) return ".";
  // For "/veldra" the slash is at 0, and cutting there would leave an empty name instead of "/".
  if (slash == 0) return std::string(1, kSeparator);
  return file.substr(0, slash);
}

bool IsAbsolutePath(const std::string& path) {
  return !path.empty() && path.front() == kSeparator;
}

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

std::string ProgramFileName(const std::string& stem) {
  return stem;
}

std::string SystemAliasFile() {
  return "/etc/veldra/alias.cfg";
}

bool SystemHasDrives() {
  return false;
}

}  // namespace platform
