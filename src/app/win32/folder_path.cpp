/*
 * Cuts a path into a normalised root and its folder names, and joins them again. RootLength finds
 * where the root ends, NormalRoot gives it one spelling, and the rest is split at either
 * separator. It works on the text alone and never asks the disk.
 */
#include "app/win32/folder_path.h"

#include <cctype>

namespace win32 {

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// The length of the drive or share at the start of `path`, separator after it included.
size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // //server/share/
    size_t at = 2;
    // Passes over the server, then the share: in "//server/share/x" the position goes from 2 to 9,
    // then to 14, and the result is 15.
    for (int part = 0; part < 2 && at < path.size(); ++part) {
      while (at < path.size() && !IsSeparator(path[at])) ++at;
      if (part == 0 && at < path.size()) ++at;
    }
    return at < path.size() ? at + 1 : at;
  }
  return 0;
}

std::string NormalRoot(const std::string& root) {
  if (root.empty()) return root;
  std::string out = root;
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  // "c:" and "c:\" both end up as "C:/"; a share keeps its case.
  if (out.size() == 2 && out[1] == ':') out += '/';
  if (out.back() != '/') out += '/';
  out[0] =
      out[1] == ':' ? static_cast<char>(std::toupper(static_cast<unsigned char>(out[0]))) : out[0];
  return out;
}

}  // namespace

FolderSteps SplitFolderPath(const std::string& path) {
  FolderSteps steps;
  const size_t root = RootLength(path);
  steps.root = NormalRoot(path.substr(0, root));
  size_t at = root;
  while (at < path.size()) {
    size_t end = at;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    // Doubled or trailing separators give no empty names: "C:/VELDRA//daten/" yields "VELDRA" and
    // "daten".
    if (end > at) steps.names.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return steps;
}

std::string DriveOf(const std::string& path) {
  const std::string root = SplitFolderPath(path).root;
  return root.size() == 3 && root[1] == ':' ? root : std::string();
}

std::string JoinFolderPath(const std::string& root, const std::vector<std::string>& names) {
  std::string out = root;
  for (const std::string& name : names) {
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
  }
  return out;
}

}  // namespace win32
