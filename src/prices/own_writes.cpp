/*
 * Recognises files by a mark of size and CRC-32, kept in a text list in the backup folder. Noting
 * a file computes its mark and merges it into the list, which is read, filtered and rewritten as a
 * whole; a batch collects marks in memory and does this once. The check computes the mark afresh
 * and compares it with the noted one. A file has to be noted after its last change, or the marks
 * will differ.
 */
#include "prices/own_writes.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "base/crc32.h"
#include "base/letters.h"
#include "platform/file.h"
#include "platform/fs.h"

namespace prices {

namespace {

using Mark = OwnWritesBatch::Mark;

// Reads the whole file into memory for the checksum. `file` is only the name stored in the mark;
// `path` is what gets opened.
std::optional<Mark> MarkOf(const std::string& file, const std::string& path) {
  platform::File f;
  uint64_t size = 0;
  if (!f.Open(path, platform::OpenMode::ReadOnly) || !f.Size(&size)) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  size_t got = 0;
  // A short read gives no mark, since a checksum over part of the file would never match the
  // whole.
  if (!f.ReadAt(0, bytes.data(), bytes.size(), &got) || got != bytes.size()) return std::nullopt;
  return Mark{file, size, base::Crc32(bytes.data(), bytes.size())};
}

std::string ListPath(const std::string& backup_folder) {
  return backup_folder + platform::kSeparator + kOwnWritesFile;
}

std::vector<Mark> ReadList(const std::string& backup_folder) {
  std::vector<Mark> marks;
  platform::File f;
  uint64_t size = 0;
  // A list above 16 MiB (1 << 24 bytes) is not loaded and counts as empty.
  if (!f.Open(platform::ResolvePath(ListPath(backup_folder)), platform::OpenMode::ReadOnly) ||
      !f.Size(&size) || size > (uint64_t{1} << 24)) {
    return marks;
  }
  std::string text(static_cast<size_t>(size), '\0');
  size_t got = 0;
  if (!f.ReadAt(0, text.data(), text.size(), &got)) return marks;
  text.resize(got);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The lines end in CR LF and getline removes only the LF; the CR would otherwise stay behind
    // the checksum.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab1 = line.find('\t');
    // Without a first tab, npos is passed on, so the one test below catches lines with no tab or
    // only one.
    const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) continue;
    Mark m;
    m.file = line.substr(0, tab1);
    // stoull and stoul throw on text without digits or a number out of range; only that line is
    // dropped then.
    try {
      m.size = std::stoull(line.substr(tab1 + 1, tab2 - tab1 - 1));
      m.crc = static_cast<uint32_t>(std::stoul(line.substr(tab2 + 1), nullptr, 16));
    } catch (const std::exception&) {
      continue;
    }
    marks.push_back(m);
  }
  return marks;
}

// Rewrites the list with `marks` in place of the earlier lines for the same files.
bool WriteMarks(const std::string& backup_folder, const std::vector<Mark>& marks) {
  std::string text;
  auto line_of = [](const Mark& m) {
    // The longest result is 32 characters (two tabs, 20 digits, 8 hex digits, CR LF) and the zero.
    // Size 1024 with checksum 0xBEEF gives 1024 and 0000BEEF.
    char line[64];
    std::snprintf(line, sizeof line, "\t%llu\t%08X\r\n", static_cast<unsigned long long>(m.size),
                  m.crc);
    return m.file + line;
  };
  for (const Mark& m : ReadList(backup_folder)) {
    bool replaced = false;
    for (const Mark& n : marks) replaced = replaced || base::EqualIgnoringAsciiCase(m.file, n.file);
    if (!replaced) text += line_of(m);
  }
  for (const Mark& m : marks) text += line_of(m);

  const std::string target = platform::ResolvePath(ListPath(backup_folder));
  const std::string temp = target + ".tmp";
  int error = 0;
  platform::File out;
  // CreateNew needs the name to be free, so a temporary file left by an interrupted run goes
  // first. Sync comes before the rename, so that the list's name never points to data not yet
  // flushed.
  if (!platform::RemoveFileIfExists(temp, &error) ||
      !out.Open(temp, platform::OpenMode::CreateNew) || !out.WriteAt(0, text.data(), text.size()) ||
      !out.Sync()) {
    return false;
  }
  out.Close();
  return platform::RenameReplacing(temp, target, &error) &&
         platform::SyncFolder(backup_folder, &error);
}

}  // namespace

bool WrittenByUsUnchanged(const std::string& backup_folder, const std::string& file,
                          const std::string& supplier_path) {
  const std::optional<Mark> now = MarkOf(file, supplier_path);
  if (!now) return false;
  std::optional<Mark> noted;
  for (const Mark& m : ReadList(backup_folder)) {
    // No break here: the last matching line wins.
    if (base::EqualIgnoringAsciiCase(m.file, file)) noted = m;
  }
  return noted && noted->size == now->size && noted->crc == now->crc;
}

bool NoteOwnWrite(const std::string& backup_folder, const std::string& file,
                  const std::string& supplier_path) {
  const std::optional<Mark> now = MarkOf(file, supplier_path);
  return now && WriteMarks(backup_folder, {*now});
}

bool OwnWritesBatch::Note(const std::string& file, const std::string& supplier_path) {
  const std::optional<Mark> now = MarkOf(file, supplier_path);
  if (!now) return false;
  // A file noted twice keeps its last mark, as the list keeps its last line.
  std::erase_if(pending_,
                [&](const Mark& m) { return base::EqualIgnoringAsciiCase(m.file, file); });
  pending_.push_back(*now);
  return true;
}

std::vector<std::string> OwnWritesBatch::Write() {
  std::vector<Mark> marks;
  // Empties the batch before writing, so failed marks are not tried again by a later Write.
  marks.swap(pending_);
  std::vector<std::string> failed;
  if (marks.empty() || WriteMarks(backup_folder_, marks)) return failed;
  for (const Mark& m : marks) failed.push_back(m.file);
  return failed;
}

}  // namespace prices
