#include "update/folder_overlap.h"

#include "base/letters.h"
#include "platform/fs.h"
#include "update/run_setup.h"

namespace update {

std::string ComparablePath(const std::string& path) {
  std::string absolute = path;
  if (!platform::IsAbsolutePath(absolute)) {
    absolute = platform::CurrentFolder() + platform::kSeparator + absolute;
  }
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&parts, &part] {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(base::UpperAscii(part));
    }
    part.clear();
  };
  for (char c : absolute) {
    if (c == '/' || c == '\\') {
      flush();
    } else {
      part += c;
    }
  }
  flush();
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

bool SameOrInside(const std::string& inner, const std::string& outer) {
  if (inner == outer) return true;
  if (outer == "/") return true;
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
         inner[outer.size()] == '/';
}

std::string BackupFolderConflict(const std::string& backup, const std::vector<RunFolder>& folders) {
  const std::string b = ComparablePath(backup);
  for (const RunFolder& folder : folders) {
    if (folder.path.empty()) continue;
    const std::string f = ComparablePath(folder.path);
    if (f == b) {
      return "er ist der Ordner " + folder.path + " (" + folder.role + ")";
    }
    if (SameOrInside(f, b)) {
      return "er enthält den Ordner " + folder.path + " (" + folder.role + ")";
    }
  }
  return {};
}

std::string EffectiveDataFolder(const std::string& folder) {
  const std::string resolved = platform::ResolvePath(folder);
  return IsDataFolder(resolved) ? resolved
                                : platform::ResolvePath(resolved + platform::kSeparator + "daten");
}

}  // namespace update
