/*
 * Finds the alias file, reads an installation folder and a drive map out of it, and turns
 * Windows-style paths into paths of this system. ReadAliasFolder and ReadDriveMap each open the
 * file afresh and walk it line by line, with a flag that says whether the current line lies in the
 * wanted section. MapWindowsPath relies on the form ReadDriveMap gives its map: upper-case
 * letters, and folders without a trailing separator. No state is kept between calls.
 */
#include "platform/alias.h"

#include <cstdlib>
#include <fstream>

#include "base/letters.h"
#include "platform/fs.h"

namespace platform {

namespace {

constexpr size_t kFolderStart = 5;  // "PATH=" precedes the folder
constexpr size_t kMaxFolderChars = 255;

// A carriage return is stripped at the end too: the files are read in binary mode, so a line saved
// with CRLF still carries it.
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
    // One step takes a lead byte and the continuation bytes (10xxxxxx) after it, so "Öl" cut to
    // one character keeps both bytes of the "Ö".
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return text.substr(0, pos);
}

}  // namespace

std::string AliasFile() {
  const char* from_environment = std::getenv("VLUP_ALIAS_FILE");
  if (from_environment != nullptr && *from_environment != '\0') return from_environment;
  return SystemAliasFile();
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
    // Only the position counts: for "PATH=/srv/VELDRA" index 5 gives "/srv/VELDRA", and a line of
    // five characters or fewer gives an empty folder.
    const std::string folder = trimmed.size() > kFolderStart
                                   ? FirstCharacters(trimmed.substr(kFolderStart), kMaxFolderChars)
                                   : std::string();
    // The first parameter line decides: when it yields no folder, later lines are not tried and
    // the last message below is given.
    if (folder.empty()) break;
    result.found = true;
    result.folder = folder;
    if (SystemHasDrives()) {  // "C:\VELDRA" the way the program writes paths: "C:/VELDRA"
      for (char& c : result.folder) {
        if (c == '\\') c = kSeparator;
      }
    }
    return result;
  }
  // Asked first, because a read error may have cut the file off before the section; a plain end of
  // file does not set bad().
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

DriveMap ReadDriveMap(const std::string& alias_file) {
  DriveMap drives;
  std::ifstream in(alias_file, std::ios::binary);
  bool in_section = false;
  std::string line;
  while (in && std::getline(in, line)) {
    const std::string trimmed = TrimLine(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      const size_t close = trimmed.find(']');
      // Unlike the alias search, reading goes on past the next header, so repeated [laufwerke]
      // sections add to one map.
      in_section = close != std::string::npos &&
                   base::EqualIgnoringAsciiCase(trimmed.substr(1, close - 1), "laufwerke");
      continue;
    }
    if (!in_section || trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
      continue;
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos) continue;
    std::string key = TrimLine(trimmed.substr(0, equals));
    if (key.size() == 2 && key[1] == ':') key.pop_back();
    if (key.size() != 1 || !base::IsAsciiLetter(key[0])) continue;
    std::string folder = TrimLine(trimmed.substr(equals + 1));
    while (folder.size() > 1 && folder.back() == kSeparator) folder.pop_back();
    if (folder.empty()) continue;
    // A later line for the same letter replaces the earlier one; "c:=/srv/a/" is stored as 'C'
    // with "/srv/a".
    drives[base::UpperAscii(key[0])] = folder;
  }
  return drives;
}

bool HasWindowsDrive(const std::string& path) {
  if (path.size() >= 2 && base::IsAsciiLetter(path[0]) && path[1] == ':') {
    return true;
  }
  return path.rfind("\\\\", 0) == 0;
}

std::optional<std::string> MapWindowsPath(const std::string& path, const DriveMap& drives) {
  std::string rest = path;
  std::string folder;
  if (HasWindowsDrive(path)) {
    // HasWindowsDrive has made sure of two characters, so path[1] exists.
    const bool share = path[1] != ':';  // a network share has no drive to map
    const auto mapped = share ? drives.end() : drives.find(base::UpperAscii(path[0]));
    if (mapped == drives.end()) {
      if (!SystemHasDrives()) return std::nullopt;
      for (char& c : rest) {
        if (c == '\\') c = kSeparator;
      }
      return rest;
    }
    folder = mapped->second;
    rest = path.substr(2);
    // "C:\VELDRA" and "C:VELDRA" both name VELDRA at the top of the drive.
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == kSeparator)) rest.erase(0, 1);
  }
  for (char& c : rest) {
    if (c == '\\') c = kSeparator;
  }
  if (folder.empty()) return rest;
  if (rest.empty()) return folder;
  // A drive mapped to "/" adds no folder text, so "C:\M9" becomes "/M9" and not "//M9".
  return (folder == std::string(1, kSeparator) ? std::string() : folder) + kSeparator + rest;
}

}  // namespace platform
