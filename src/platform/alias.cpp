#include "platform/alias.h"

#include <cstdlib>
#include <fstream>

#include "base/letters.h"

namespace platform {

namespace {

constexpr const char* kSystemAliasFile = "/etc/veldra/alias.cfg";
constexpr size_t kFolderStart = 5;  // "PATH=" precedes the folder
constexpr size_t kMaxFolderChars = 255;

std::string TrimLine(const std::string& line) {
  size_t begin = 0;
  size_t end = line.size();
  while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r'))
    --end;
  return line.substr(begin, end - begin);
}

// At most `count` characters (not bytes) of UTF-8 text: a multi-byte letter is never cut.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t pos = 0;
  for (size_t chars = 0; pos < text.size() && chars < count; ++chars) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return text.substr(0, pos);
}

}  // namespace

std::string AliasFile() {
  const char* from_environment = std::getenv("VLUP_ALIAS_FILE");
  if (from_environment != nullptr && *from_environment != '\0') return from_environment;
  return kSystemAliasFile;
}

AliasFolder ReadAliasFolder(const std::string& alias_file, const std::string& name) {
  AliasFolder result;
  std::ifstream in(alias_file, std::ios::binary);
  if (!in) {
    result.problem = "Die Alias-Datei " + alias_file + " kann nicht gelesen werden.";
    return result;
  }
  bool in_section = false;
  bool section_seen = false;
  std::string line;
  while (std::getline(in, line)) {
    const std::string trimmed = TrimLine(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      if (in_section) break;  // the alias's lines end where the next section begins
      const size_t close = trimmed.find(']');
      in_section = close != std::string::npos &&
                   base::EqualIgnoringAsciiCase(trimmed.substr(1, close - 1), name);
      section_seen = section_seen || in_section;
      continue;
    }
    if (!in_section || trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
      continue;
    const std::string folder = trimmed.size() > kFolderStart
                                   ? FirstCharacters(trimmed.substr(kFolderStart), kMaxFolderChars)
                                   : std::string();
    if (folder.empty()) break;
    result.found = true;
    result.folder = folder;
    return result;
  }
  if (in.bad()) {
    result.problem = "Die Alias-Datei " + alias_file + " kann nicht gelesen werden.";
  } else if (!section_seen) {
    result.problem = "Der Alias " + name + " ist in der Datei " + alias_file + " nicht definiert.";
  } else {
    result.problem =
        "Der Alias " + name + " in der Datei " + alias_file + " nennt keinen Ordner (PATH=...).";
  }
  return result;
}

}  // namespace platform
