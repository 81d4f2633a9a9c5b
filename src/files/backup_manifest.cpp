/*
 * Writes and reads the manifest of a backup folder, a text of tab-separated lines: an identifying
 * line, the time, the data folder, one line for each file and a closing line with the file count
 * and a checksum. The closing line alone makes a manifest complete; a header by itself marks a
 * backup under way. WriteCompleteManifest gathers the checksums and hands them to
 * WriteBackupManifest, which puts the text in place by a rename. ReadBackupManifest accepts the
 * lines only in the order in which ManifestText writes them.
 */
#include "files/backup_manifest.h"

#include <cstdio>
#include <ctime>
#include <sstream>

#include "base/crc32.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/system_error.h"

namespace files {
namespace {

// The reader compares the whole first line, so a change here makes existing manifests read as
// Damaged.
constexpr const char* kMagic = "VLUP-SICHERUNG\t1";
// 64 MiB, checked before the buffer for the text is allocated.
constexpr uint64_t kLargestManifest = 64u << 20;

// Pads to eight lower-case digits, the only form ParseHex accepts: 26 becomes "0000001a".
std::string Hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08x", v);
  return buffer;
}

bool ParseHex(const std::string& text, uint32_t* value) {
  if (text.size() != 8) return false;
  uint32_t v = 0;
  for (char c : text) {
    v <<= 4;
    if (c >= '0' && c <= '9') {
      v |= static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      v |= static_cast<uint32_t>(c - 'a' + 10);
    } else {
      return false;
    }
  }
  *value = v;
  return true;
}

// Nineteen digits give at most 9999999999999999999, which still fits in 64 bits, so the
// multiplication below cannot overflow. Signs and spaces are refused.
bool ParseNumber(const std::string& text, uint64_t* value) {
  if (text.empty() || text.size() > 19) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  *value = v;
  return true;
}

// Empty fields are kept, and even an empty line gives one field, so callers may read the first
// field without a check.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

uint32_t CrcOf(const std::string& text) {
  return base::Crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder + platform::kSeparator + name;
}

bool ReadWhole(const std::string& path, std::string* text, std::string* failure) {
  platform::File file;
  uint64_t size = 0;
  if (!file.Open(path, platform::OpenMode::ReadOnly) || !file.Size(&size)) {
    *failure = "nicht lesbar (" + platform::SystemErrorText(file.error()) + ")";
    return false;
  }
  if (size > kLargestManifest) {
    *failure = "zu groß";
    return false;
  }
  text->assign(static_cast<size_t>(size), '\0');
  size_t got = 0;
  if (!file.ReadAt(0, text->data(), text->size(), &got)) {
    *failure = "nicht lesbar (" + platform::SystemErrorText(file.error()) + ")";
    return false;
  }
  // The file may have become shorter since its size was asked; only the bytes really read count.
  text->resize(got);
  return true;
}

}  // namespace

std::string LocalTimeText(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local);
  return buffer;
}

std::string ManifestText(const BackupManifest& manifest, bool complete) {
  std::string text = std::string(kMagic) + "\n";
  text += "Zeitpunkt\t" + std::to_string(manifest.written) + "\t" +
          LocalTimeText(manifest.written) + "\n";
  text += "Datenordner\t" + manifest.data_folder + "\n";
  // Without `complete` the text ends after the header, and any files in the manifest are left out.
  if (!complete) return text;
  for (const ManifestEntry& entry : manifest.files) {
    text += "Datei\t" + std::to_string(entry.sum.size) + "\t" + Hex(entry.sum.crc) + "\t" +
            entry.name + "\n";
  }
  // The checksum covers everything before the closing line, but not that line itself; the reader
  // cuts the text at the same place.
  return text + "Ende\t" + std::to_string(manifest.files.size()) + "\t" + Hex(CrcOf(text)) + "\n";
}

ManifestRead ReadBackupManifest(const std::string& backup_folder) {
  ManifestRead read;
  const std::string path = platform::ResolvePath(Join(backup_folder, kBackupManifestName));
  if (!platform::FileExists(path)) return read;
  // From here on the manifest counts as damaged until its lines prove otherwise, so a file that
  // cannot be read is Damaged and not Missing.
  read.state = ManifestState::Damaged;
  std::string text;
  std::string failure;
  if (!ReadWhole(path, &text, &failure)) {
    read.problem = path + " ist " + failure;
    return read;
  }
  // Header values read before the fault stay in the answer.
  auto damaged = [&](const std::string& what) {
    read.state = ManifestState::Damaged;
    read.problem = "Das Verzeichnis der Sicherung " + path + " ist beschädigt: " + what + ".";
    return read;
  };
  std::istringstream lines(text);
  std::string line;
  size_t consumed = 0;  // bytes of the lines before the one in hand
  size_t line_start = 0;
  auto next = [&] {
    line_start = consumed;
    if (!std::getline(lines, line)) return false;
    // The extra one stands for the newline that getline drops. If the last line has none,
    // `consumed` ends one above the size of the text, and the check after the checksum reports
    // damage.
    consumed += line.size() + 1;
    return true;
  };
  if (!next() || line != kMagic) return damaged("falsche Kennung");
  if (!next()) return damaged("Zeitpunkt fehlt");
  std::vector<std::string> f = Fields(line);
  uint64_t number = 0;
  // The third field, the readable time, must be present but is not evaluated.
  if (f.size() != 3 || f[0] != "Zeitpunkt" || !ParseNumber(f[1], &number)) {
    return damaged("Zeitpunkt unlesbar");
  }
  read.manifest.written = static_cast<int64_t>(number);
  if (!next()) return damaged("Datenordner fehlt");
  if (line.rfind("Datenordner\t", 0) != 0) return damaged("Datenordner fehlt");
  // The rest of the line is taken whole, so a tab in the folder name does no harm here.
  read.manifest.data_folder = line.substr(std::string("Datenordner\t").size());
  while (next()) {
    f = Fields(line);
    if (f[0] == "Datei") {
      ManifestEntry entry;
      // A slash is refused, so an entry can name only something directly in the backup folder. A
      // tab in a name would give a fifth field and is refused too.
      if (f.size() != 4 || !ParseNumber(f[1], &entry.sum.size) || !ParseHex(f[2], &entry.sum.crc) ||
          f[3].empty() || f[3].find('/') != std::string::npos) {
        return damaged("unlesbare Zeile „" + line + "“");
      }
      entry.name = f[3];
      read.manifest.files.push_back(std::move(entry));
    } else if (f[0] == "Ende") {
      uint32_t crc = 0;
      if (f.size() != 3 || !ParseNumber(f[1], &number) || !ParseHex(f[2], &crc)) {
        return damaged("Abschlusszeile unlesbar");
      }
      if (number != read.manifest.files.size()) return damaged("Zahl der Dateien stimmt nicht");
      if (crc != CrcOf(text.substr(0, line_start))) return damaged("Prüfsumme falsch");
      if (consumed != text.size()) return damaged("Text nach der Abschlusszeile");
      read.state = ManifestState::Complete;
      return read;
    } else {
      return damaged("unbekannte Zeile „" + line + "“");
    }
  }
  // The header of a backup under way, or files without the Ende line: not complete.
  read.state = ManifestState::Incomplete;
  return read;
}

// The text is written to a temporary file and synced before the rename, so the manifest's name is
// not given to a half-written text. After a false answer the new manifest may still be in place,
// namely when only the sync of the folder failed.
bool WriteBackupManifest(const std::string& backup_folder, const BackupManifest& manifest,
                         bool complete, std::string* failure) {
  const std::string path = platform::ResolvePath(Join(backup_folder, kBackupManifestName));
  const std::string temp = path + ".tmp";
  const std::string text = ManifestText(manifest, complete);
  int error = 0;
  platform::RemoveFileIfExists(temp, nullptr);
  platform::File out;
  if (!out.Open(temp, platform::OpenMode::CreateNew) || !out.WriteAt(0, text.data(), text.size()) ||
      !out.Sync()) {
    // Taken before the clean-up, so that the message names the failure of the write.
    error = out.error();
    out.Close();
    platform::RemoveFileIfExists(temp, nullptr);
    *failure = platform::SystemErrorText(error);
    return false;
  }
  out.Close();
  if (!platform::RenameReplacing(temp, path, &error) ||
      !platform::SyncFolder(backup_folder, &error)) {
    platform::RemoveFileIfExists(temp, nullptr);
    *failure = platform::SystemErrorText(error);
    return false;
  }
  return true;
}

bool WriteCompleteManifest(const std::string& backup_folder, const std::string& data_folder,
                           int64_t written, const std::vector<std::string>& names,
                           std::string* failure, const ManifestReading& reading,
                           const std::map<std::string, FileSum>& known) {
  BackupManifest manifest;
  manifest.written = written;
  manifest.data_folder = data_folder;
  for (const std::string& name : names) {
    // A sum found in `known` spares reading that file again.
    if (const auto found = known.find(name); found != known.end()) {
      manifest.files.push_back({name, found->second});
      continue;
    }
    std::string why;
    const std::optional<FileSum> sum =
        ChecksumOfFile(platform::ResolvePath(Join(backup_folder, name)), &why,
                       reading ? reading(name) : platform::FileProgress{});
    // One file without a checksum ends the whole attempt before anything is written, so the
    // manifest already in the folder stays as it is.
    if (!sum) {
      *failure = why;
      return false;
    }
    manifest.files.push_back({name, *sum});
  }
  return WriteBackupManifest(backup_folder, manifest, /*complete=*/true, failure);
}

}  // namespace files
