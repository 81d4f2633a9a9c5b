/*
 * Turns a backup folder into the table sets that a restore can offer. The state of the manifest
 * decides where the file names come from: a complete manifest supplies names and checksums, a
 * missing one makes the folder listing stand in without checksums, and an incomplete or damaged
 * one yields no sets. Names from either source pass through Group, which joins files of one stem
 * and puts aside what belongs to no set.
 */
#include "files/backup_contents.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/letters.h"
#include "platform/fs.h"

namespace files {
namespace {

constexpr const char* kExtensions[] = {"dbf", "smt", "nsx", "lfn"};  // in xbase::FileKind order

// The kind of a table file by its extension (any letter case); -1 for other files.
int KindOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  // A name such as ".dbf" has no stem to group by and counts as no table file.
  if (dot == std::string::npos || dot == 0) return -1;
  const std::string extension = name.substr(dot + 1);
  for (int kind = 0; kind < 4; ++kind) {
    if (base::EqualIgnoringAsciiCase(extension, kExtensions[kind])) return kind;
  }
  return -1;
}

// Files are matched by their upper-case stem, so "Artikel.dbf" and "ARTIKEL.SMT" share a set. The
// map sorts by key, so `order` remembers where each stem first appeared and the tables keep the
// order of the input.
void Group(BackupContents& contents, std::vector<BackupFile> files) {
  std::map<std::string, BackupTable> sets;  // upper-case stem -> set
  std::vector<std::string> order;
  for (BackupFile& file : files) {
    const int kind = KindOf(file.name);
    if (kind < 0) {
      contents.not_restored.push_back(file.name);
      continue;
    }
    const std::string key = base::UpperAscii(file.name.substr(0, file.name.rfind('.')));
    if (!sets.count(key)) order.push_back(key);
    BackupTable& set = sets[key];
    // Must come before the move in the next line, which empties file.name.
    if (kind == 0) set.name = file.name;
    set.files[static_cast<size_t>(kind)] = std::move(file);
  }
  for (const std::string& key : order) {
    BackupTable& set = sets[key];
    // The name is set by a data file alone, so an empty one means that only companions were found.
    if (set.name.empty()) {
      for (const auto& file : set.files) {
        if (file) contents.not_restored.push_back(file->name);
      }
      continue;
    }
    contents.tables.push_back(std::move(set));
  }
}

// The table files in a backup folder without a manifest, in the order of their names.
std::vector<BackupFile> FilesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code type_ec;
    if (!entry.is_regular_file(type_ec)) continue;
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  std::vector<BackupFile> files;
  for (std::string& name : names) {
    // Temporary files of an interrupted copy, and everything that is no table file, stay.
    if (KindOf(name) >= 0) files.push_back({std::move(name), std::nullopt});
  }
  return files;
}

}  // namespace

BackupContents ReadBackupContents(const std::string& backup_folder) {
  BackupContents contents;
  contents.folder = platform::ResolvePath(backup_folder);
  if (!platform::DirectoryExists(contents.folder)) return contents;
  contents.manifest = ReadBackupManifest(contents.folder);
  switch (contents.manifest.state) {
    case ManifestState::Complete: {
      contents.kind = BackupContents::Kind::Complete;
      std::vector<BackupFile> files;
      for (const ManifestEntry& entry : contents.manifest.manifest.files) {
        files.push_back({entry.name, entry.sum});
      }
      Group(contents, std::move(files));
      break;
    }
    case ManifestState::Missing:
      // Grouping comes before the kind is chosen: a folder with nothing but companions has no
      // tables and becomes None, though not_restored then lists them.
      Group(contents, FilesInFolder(contents.folder));
      contents.kind = contents.tables.empty() ? BackupContents::Kind::None
                                              : BackupContents::Kind::WithoutManifest;
      break;
    case ManifestState::Incomplete:
    case ManifestState::Damaged:
      contents.kind = BackupContents::Kind::NotOffered;
      break;
  }
  return contents;
}

}  // namespace files
