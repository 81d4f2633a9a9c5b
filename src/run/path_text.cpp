#include "run/path_text.h"

#include "base/letters.h"

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string UpperCase(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += static_cast<char>(base::UpperCp1252Letter(lead));
      ++i;
    } else if (lead >= 0xC2 && lead <= 0xDF && i + 1 < text.size() &&
               IsContinuationByte(text[i + 1])) {
      const char32_t c = base::UpperCp1252Letter((static_cast<char32_t>(lead & 0x1F) << 6) |
                                                 (static_cast<unsigned char>(text[i + 1]) & 0x3F));
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
      i += 2;
    } else {
      out += text[i];  // longer sequences and stray bytes stay as they are
      ++i;
    }
  }
  return out;
}

std::string DropLastCharacters(const std::string& text, size_t count) {
  size_t end = text.size();
  for (size_t dropped = 0; dropped < count && end > 0; ++dropped) {
    --end;
    while (end > 0 && IsContinuationByte(text[end])) --end;
  }
  return text.substr(0, end);
}

std::string RootOfDataPath(const std::string& path) {
  if (path.size() >= 5 && UpperCase(path.substr(path.size() - 5)) == "DATEN") {
    const std::string root = DropLastCharacters(path, 6);
    // A relative "daten" leaves no folder: its installation is the current folder, never the
    // top of the file system (where the release files would otherwise land).
    if (root.empty() && path.front() != '/') return ".";
    return root;
  }
  return path;
}

std::string PictureFolder(const std::string& data_path) {
  const std::string root = RootOfDataPath(data_path);
  if (root.empty()) return data_path.empty() ? "bild" : "/bild";  // "/DATEN": the top folder
  if (root == data_path) return data_path + "/bild";
  return root + "/bild";
}
