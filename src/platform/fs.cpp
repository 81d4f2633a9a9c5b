// The file operations of fs.h that are the same on every system: copies, comparisons, folder
// creation and the calls that change the disk, all through the current FileSystem.
//
// Copying never truncates a target in place: the copy is written to a fresh hidden file in the
// target folder (".vlup-copy-<process>-<n>.tmp"), flushed, and renamed over the target, and the
// folder is flushed. A copy that fails part-way leaves the target as it was and removes the
// temporary file. A process that dies during a copy can leave a ".vlup-copy-*" file behind,
// never a damaged target.
#include "platform/fs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/fs_system.h"

namespace platform {

namespace {

// How often a long file operation tells its progress.
constexpr uint64_t kProgressBytes = uint64_t{1} << 20;
constexpr size_t kChunk = size_t{64} << 10;

// The folder part of a path ("." for a bare name, the root itself for a name in a root).
std::string FolderOf(const std::string& path) {
  const size_t root = native::RootLength(path);
  size_t end = path.size();
  while (end > root && native::IsSeparator(path[end - 1])) --end;
  size_t cut = end;
  while (cut > root && !native::IsSeparator(path[cut - 1])) --cut;
  if (cut <= root) return root > 0 ? path.substr(0, root) : std::string(".");
  return path.substr(0, cut - 1);
}

// Creates a new, empty file in `folder` under a name no one else uses.
File CreateTemporaryFile(const std::string& folder, std::string& name) {
  static std::atomic<unsigned> counter{0};
  const std::string prefix = (native::IsSeparator(folder.back()) ? folder : folder + kSeparator) +
                             ".vlup-copy-" + std::to_string(native::ProcessNumber()) + "-";
  File file;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix + std::to_string(counter.fetch_add(1)) + ".tmp";
    if (file.Open(name, OpenMode::CreateNew) || file.error() != EEXIST) break;
  }
  return file;
}

// Copies everything from `in` to `out`; false on any read or write error, with its number in
// `*error`.
bool CopyContent(File& in, File& out, uint64_t total, const FileProgress& progress, int* error) {
  std::vector<char> buffer(kChunk);
  uint64_t done = 0;
  uint64_t told = 0;
  for (;;) {
    size_t got = 0;
    if (!in.ReadAt(done, buffer.data(), buffer.size(), &got)) {
      *error = in.error();
      return false;
    }
    if (got == 0) return true;
    if (!out.WriteAt(done, buffer.data(), got)) {
      *error = out.error();
      return false;
    }
    done += got;
    if (progress && done - told >= kProgressBytes) {
      told = done;
      progress(done, std::max(total, done));
    }
  }
}

}  // namespace

// A read-only target is not replaced, as the system's own copy refuses it (the caller clears
// the flag first when it means to replace it).
bool CopyFile(const std::string& source, const std::string& target, bool fail_if_exists,
              const FileProgress& progress, int* error) {
  const auto fail = [error](int number) {
    if (error != nullptr) *error = number;
    return false;
  };
  const std::string from = native::PathForSystem(source);
  const std::string to = native::PathForSystem(target);
  if (from.empty() || to.empty() || native::IsSeparator(to.back())) return fail(EINVAL);

  File in;
  uint64_t total = 0;
  if (!in.Open(from, OpenMode::ReadOnly) || !in.Size(&total)) return fail(in.error());

  const std::optional<native::EntryInfo> existing = native::Entry(to);
  if (existing) {
    if (fail_if_exists) return fail(EEXIST);
    if (existing->is_folder) return fail(EISDIR);
    if (existing->read_only) return fail(EACCES);
    // The same file under two spellings: its content is already the source's.
    if (native::SameFile(from, to)) return true;
  }

  const std::string folder = FolderOf(to);
  std::string temporary;
  File out = CreateTemporaryFile(folder, temporary);
  if (!out.IsOpen()) return fail(out.error());
  int number = 0;
  bool ok = CopyContent(in, out, total, progress, &number);
  in.Close();
  // A replaced file keeps its permissions; a new one gets the default of the process.
  if (ok && existing) {
    // A call of this system straight, not through the file system: it says why in errno.
    errno = 0;
    if (!native::CopyPermissions(to, temporary)) {
      ok = false;
      number = errno != 0 ? errno : EACCES;
    }
  }
  if (ok && !out.Sync()) {
    ok = false;
    number = out.error();
  }
  out.Close();
  if (ok) ok = CurrentFileSystem().Rename(temporary, to, /*replace=*/!fail_if_exists, &number);
  if (!ok) {
    RemoveFileIfExists(temporary, nullptr);
    return fail(number);
  }
  if (!SyncFolder(folder, &number)) return fail(number);
  if (progress) progress(total, total);
  return true;
}

bool SameFileContent(const std::string& a, const std::string& b, const FileProgress& progress) {
  File fa, fb;
  if (!fa.Open(native::PathForSystem(a), OpenMode::ReadOnly) ||
      !fb.Open(native::PathForSystem(b), OpenMode::ReadOnly)) {
    return false;
  }
  uint64_t size_a = 0, size_b = 0;
  if (!fa.Size(&size_a) || !fb.Size(&size_b) || size_a != size_b) return false;
  std::vector<char> buffer_a(kChunk), buffer_b(kChunk);
  for (uint64_t offset = 0; offset < size_a; offset += kChunk) {
    size_t got_a = 0, got_b = 0;
    if (!fa.ReadAt(offset, buffer_a.data(), kChunk, &got_a) ||
        !fb.ReadAt(offset, buffer_b.data(), kChunk, &got_b) || got_a != got_b ||
        std::memcmp(buffer_a.data(), buffer_b.data(), got_a) != 0) {
      return false;
    }
    if (got_a < kChunk) {
      if (offset + got_a != size_a) return false;
      break;
    }
    if (progress && (offset + kChunk) % kProgressBytes == 0) progress(offset + kChunk, size_a);
  }
  if (progress) progress(size_a, size_a);
  return true;
}

bool DeleteFile(const std::string& path) {
  const std::string resolved = native::PathForSystem(path);
  const std::optional<native::EntryInfo> entry = native::Entry(resolved);
  if (resolved.empty() || !entry || entry->is_folder) {
    // A link to nothing is still a name that can go.
    int error = 0;
    return !resolved.empty() && !entry && CurrentFileSystem().Remove(resolved, &error);
  }
  int error = 0;
  return CurrentFileSystem().Remove(resolved, &error);
}

bool SetAttributesNormal(const std::string& path) {
  const std::string resolved = native::PathForSystem(path);
  const std::optional<native::EntryInfo> entry = native::Entry(resolved);
  if (!entry) return false;
  if (entry->is_folder) return !entry->read_only;
  int error = 0;
  return !entry->read_only || CurrentFileSystem().MakeWritable(resolved, &error);
}

bool ForceDirectories(const std::string& path, int* error) {
  const auto fail = [error](int number) {
    if (error != nullptr) *error = number;
    return false;
  };
  const std::string resolved = native::PathForSystem(path);
  if (resolved.empty()) return fail(ENOENT);
  const size_t root = native::RootLength(resolved);
  for (size_t pos = root; pos <= resolved.size(); ++pos) {
    if (pos < resolved.size() && !native::IsSeparator(resolved[pos])) continue;
    const std::string prefix = resolved.substr(0, pos);
    if (prefix.size() <= root || native::IsSeparator(prefix.back())) continue;  // root, "//"
    if (const auto entry = native::Entry(prefix)) {
      if (!entry->is_folder) return fail(ENOTDIR);
      continue;
    }
    int number = 0;
    if (!CurrentFileSystem().MakeFolder(prefix, &number)) {
      if (number != EEXIST) return fail(number);
      continue;
    }
    // A new folder is a new name in its parent: without the parent's flush a power cut can
    // take the folder away with everything later written into it.
    if (!SyncFolder(FolderOf(prefix), &number)) return fail(number);
  }
  const auto entry = native::Entry(resolved);
  if (!entry) return fail(ENOENT);
  return entry->is_folder || fail(ENOTDIR);
}

bool RemoveEmptyFolder(const std::string& folder) {
  int error = 0;
  return CurrentFileSystem().RemoveFolder(native::PathForSystem(folder), &error);
}

bool LinkFile(const std::string& existing, const std::string& link) {
  int error = 0;
  return CurrentFileSystem().Link(native::PathForSystem(existing), native::PathForSystem(link),
                                  &error);
}

}  // namespace platform
