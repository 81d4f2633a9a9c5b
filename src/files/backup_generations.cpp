/*
 * Lists, names and removes the generation folders below a backup root. Nothing is remembered
 * between calls: what a generation is worth is read from the manifests on disk each time.
 * ListGenerations supplies the oldest-first order on which both NewestComplete and
 * PruneGenerations rest, so a change to its sorting changes which backups are deleted.
 */
#include "files/backup_generations.h"

#include <algorithm>

#include "base/letters.h"
#include "files/backup_manifest.h"
#include "platform/file.h"
#include "platform/fs.h"

namespace files {
namespace {

constexpr char kSep = platform::kSeparator;

std::string Join(const std::string& folder, const std::string& name) {
  // An empty name adds no separator, which lets BackupFolderOf leave out the generation or the
  // client code.
  return name.empty() ? folder : folder + kSep + name;
}

// Complete when the main manifest and every client's are.
Generation Describe(const std::string& root, const std::string& name) {
  Generation generation;
  generation.name = name;
  generation.folder = Join(root, name);
  const ManifestRead main = ReadBackupManifest(generation.folder);
  generation.written = main.state == ManifestState::Missing ? 0 : main.manifest.written;
  generation.complete = main.state == ManifestState::Complete;
  generation.main_complete = generation.complete;
  for (const std::string& client : platform::ListFolders(generation.folder)) {
    const ManifestRead read = ReadBackupManifest(Join(generation.folder, client));
    // A subfolder without a manifest does not count against the generation, whereas a missing main
    // manifest does.
    if (read.state != ManifestState::Missing && read.state != ManifestState::Complete) {
      generation.complete = false;
    }
  }
  return generation;
}

bool RemoveFilesOf(const std::string& folder) {
  bool all = true;
  for (const std::string& file : platform::ListFiles(folder)) {
    // The deletion stands before && so that it is still tried for the remaining files after one
    // has failed.
    all = platform::DeleteFile(Join(folder, file)) && all;
  }
  return all;
}

}  // namespace

// Only the shape is checked, not the calendar: "2026-12-18_09-50-12-2" passes,
// "2026-12-18_09-50-12-" does not, and a month of 99 would.
bool IsGenerationName(const std::string& name) {
  // YYYY-MM-DD_HH-MM-SS, then optionally -N
  constexpr const char* kPattern = "9999-99-99_99-99-99";
  const size_t length = std::char_traits<char>::length(kPattern);
  if (name.size() < length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (kPattern[i] == '9' ? !base::IsAsciiDigit(name[i]) : name[i] != kPattern[i]) return false;
  }
  if (name.size() == length) return true;
  // At least one digit must follow the dash; all_of below would answer true for an empty rest.
  if (name[length] != '-' || name.size() == length + 1) return false;
  return std::all_of(name.begin() + static_cast<long>(length) + 1, name.end(),
                     [](char c) { return base::IsAsciiDigit(c); });
}

std::vector<Generation> ListGenerations(const std::string& root) {
  std::vector<Generation> generations;
  for (const std::string& name : platform::ListFolders(root)) {
    if (IsGenerationName(name)) generations.push_back(Describe(root, name));
  }
  std::stable_sort(generations.begin(), generations.end(),
                   [](const Generation& a, const Generation& b) {
                     // With equal times the plain name comes before its "-2", because a prefix
                     // sorts first.
                     if (a.written != b.written) return a.written < b.written;
                     return a.name < b.name;
                   });
  return generations;
}

std::string FreeGenerationName(const std::string& root, const std::string& id) {
  // A folder of that name without any manifest holds no backup (one begun and abandoned
  // before its first file): it may be taken.
  auto taken = [&root](const std::string& name) {
    const std::string folder = Join(root, name);
    if (platform::FileExists(folder)) return true;
    return platform::DirectoryExists(folder) &&
           ReadBackupManifest(folder).state != ManifestState::Missing;
  };
  std::string name = id;
  // For a taken id the names tried are id-2, id-3 and so on. An incomplete or damaged manifest
  // also makes a name taken.
  for (int n = 2; taken(name); ++n) name = id + "-" + std::to_string(n);
  return name;
}

std::optional<Generation> NewestComplete(const std::string& root, const std::string& except) {
  std::optional<Generation> newest;
  for (Generation& generation : ListGenerations(root)) {
    // The list runs from oldest to newest, so the last match to overwrite `newest` is the one
    // wanted.
    if (generation.complete && generation.name != except) newest = std::move(generation);
  }
  return newest;
}

std::vector<std::string> PruneGenerations(const std::string& root, const std::string& keep,
                                          std::vector<std::string>* left) {
  const std::vector<Generation> generations = ListGenerations(root);
  std::vector<size_t> complete;
  for (size_t i = 0; i < generations.size(); ++i) {
    if (generations[i].complete) complete.push_back(i);
  }
  std::vector<std::string> removed;
  if (complete.size() <= 2) return removed;
  // With five generations of which 0, 2 and 4 are complete, this is 2: generations 0 and 1 are
  // removed, the incomplete 1 included, while 2, 3 and 4 stay.
  const size_t second_newest = complete[complete.size() - 2];
  for (size_t i = 0; i < second_newest; ++i) {
    const Generation& generation = generations[i];
    if (generation.name == keep) continue;
    // The manifest goes first, and for good: a power cut in the middle of the removal then
    // leaves a generation that no one takes for complete, never one that says so with files
    // missing.
    int error = 0;
    if (!platform::RemoveFileIfExists(Join(generation.folder, kBackupManifestName), &error) ||
        !platform::SyncFolder(generation.folder, &error)) {
      if (left != nullptr) left->push_back(generation.name);
      continue;
    }
    bool gone = true;
    // Client folders go first, since the generation folder can be removed only once it is empty.
    for (const std::string& client : platform::ListFolders(generation.folder)) {
      const std::string folder = Join(generation.folder, client);
      gone = RemoveFilesOf(folder) && platform::RemoveEmptyFolder(folder) && gone;
    }
    gone =
        RemoveFilesOf(generation.folder) && platform::RemoveEmptyFolder(generation.folder) && gone;
    if (gone) {
      removed.push_back(generation.name);
    } else if (left != nullptr) {
      left->push_back(generation.name);
    }
  }
  if (!removed.empty()) {
    int error = 0;
    platform::SyncFolder(root, &error);
  }
  return removed;
}

std::string BackupFolderOf(const std::string& root, const std::string& generation,
                           const std::string& code) {
  return Join(Join(root, generation), code);
}

}  // namespace files
