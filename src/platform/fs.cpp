// File-system operations on POSIX with the name matching of the Windows file system.
//
// Name matching: a path component is taken as written when an entry of exactly that spelling
// exists; otherwise the entries of its folder are compared after folding the letters of ASCII
// and of Windows-1252 (decoded from the UTF-8 file names) to lower case. Several entries that
// differ only in case can exist on POSIX; the first of them in byte order is taken, so the
// choice does not depend on the order in which the folder lists them.
//
// Folder listings are kept for reuse: a run looks up thousands of names that do not exist
// (leftovers of an interrupted replacement, optional companion files), each of which would
// list its folder again. A kept listing is used only while the folder is provably unchanged:
// same device and inode, same change and modification times. That proof needs timestamps that
// move on every change, so a listing is kept only on local file systems whose timestamps are
// at least as fine as a second (ext2/3/4, XFS, Btrfs, tmpfs), and only when the folder was
// last changed clearly before the listing began (see SettledBefore): every later change,
// ours or another process's, then carries a later time. Network shares are never cached.
//
// Copying never truncates a target in place: the copy is written to a fresh temporary file in
// the target folder, flushed, and renamed over the target. A copy that fails part-way leaves
// the target as it was and removes the temporary file. A process that dies during a copy can
// leave a hidden ".vlup-copy-*" file behind, never a damaged target.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/letters.h"
#include "platform/file.h"
#include "platform/fs.h"

namespace platform {

namespace {

// ---- Case folding -------------------------------------------------------------------------

// Decodes the UTF-8 sequence at s[i], folds its letter and moves `i` past it. A byte that is
// not part of a valid sequence stands for itself (mapped above the Unicode range), so a name
// that is not UTF-8 matches only itself.
char32_t NextFolded(const unsigned char* s, size_t n, size_t& i) {
  const unsigned char b = s[i];
  if (b < 0x80) {
    ++i;
    return base::LowerCp1252(b);  // ASCII: the same byte in both encodings
  }
  size_t len = 0;
  char32_t cp = 0;
  if ((b & 0xE0) == 0xC0 && b >= 0xC2) {
    len = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07;
  }
  bool valid = len > 0 && i + len <= n;
  for (size_t k = 1; valid && k < len; ++k) {
    if ((s[i + k] & 0xC0) != 0x80) valid = false;
    cp = (cp << 6) | (s[i + k] & 0x3F);
  }
  if (valid && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))) {
    valid = false;  // overlong or out of range
  }
  if (!valid) {
    ++i;
    return 0x110000 + b;
  }
  i += len;
  return base::LowerCp1252Letter(cp);
}

std::u32string FoldName(const std::string& name) {
  std::u32string out;
  out.reserve(name.size());
  const auto* s = reinterpret_cast<const unsigned char*>(name.data());
  size_t i = 0;
  while (i < name.size()) out.push_back(NextFolded(s, name.size(), i));
  return out;
}

// Whether `name` folds to `wanted`, without building its folded form: most entries of a folder
// differ from the name looked for within the first few letters.
bool FoldsTo(std::string_view name, const std::u32string& wanted) {
  if (name.size() < wanted.size()) return false;  // a code point takes at least one byte
  const auto* s = reinterpret_cast<const unsigned char*>(name.data());
  size_t i = 0;
  for (const char32_t c : wanted) {
    if (i == name.size() || NextFolded(s, name.size(), i) != c) return false;
  }
  return i == name.size();
}

// ---- Folder listings ----------------------------------------------------------------------

// How long a folder must have been unchanged before its listing is kept: more than the
// coarsest timestamp granularity of the file systems below (one second) plus a clock tick.
constexpr time_t kSettledSeconds = 2;

// The margin on file systems with sub-second timestamps: several ticks of the coarse clock.
constexpr long long kFineMarginNanoseconds = 50'000'000;

// How many folder listings are kept at most; the whole store is dropped beyond that.
constexpr size_t kMaxListings = 512;

struct FolderListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  timespec modified{};
  std::map<std::u32string, std::string> first_by_folded;  // first spelling in byte order
};

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Matches(const FolderListing& listing, const struct stat& st) {
  return listing.device == st.st_dev && listing.inode == st.st_ino &&
         SameTime(listing.changed, st.st_ctim) && SameTime(listing.modified, st.st_mtim);
}

// Local file systems that stamp every change of a folder with the current time.
bool HasReliableFolderTimes(const std::string& folder) {
  struct statfs info;
  if (::statfs(folder.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // XFS
    case 0x9123683EUL:  // Btrfs
    case 0x01021994UL:  // tmpfs
      return true;
    default:
      return false;
  }
}

// The kernel stamps folder changes with its coarse real-time clock, the clock read here before
// the listing, truncated to the file system's granularity. A file system that keeps parts of
// a second (a non-zero fraction shows it) stamps every later change at least at `began`, so a
// folder last changed before `began` cannot change unseen; one that keeps whole seconds needs
// the margin of kSettledSeconds. The fine case keeps a margin of a few clock ticks for safety.
bool SettledBefore(const struct stat& st, const timespec& listing_began) {
  const auto nanoseconds = [](const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
  };
  const bool fine = st.st_ctim.tv_nsec != 0 || st.st_mtim.tv_nsec != 0;
  const long long margin = fine ? kFineMarginNanoseconds : kSettledSeconds * 1000000000LL;
  const long long limit = nanoseconds(listing_began) - margin;
  return nanoseconds(st.st_ctim) < limit && nanoseconds(st.st_mtim) < limit;
}

class ListingStore {
 public:
  // The entry of `folder` whose name equals `name` without regard to case; the first in byte
  // order when there are several.
  std::optional<std::string> Find(const std::string& folder, const std::string& name) {
    const std::u32string wanted = FoldName(name);
    timespec began{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &began);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto kept = listings_.find(folder);
      if (kept != listings_.end() && Matches(kept->second, st)) return Lookup(kept->second, wanted);
    }
    if (!SettledBefore(st, began) || !HasReliableFolderTimes(folder)) {
      // A folder that is changing (a run writing its tables, another program) is read for
      // this one name only: building a listing that cannot be kept would cost a folded copy
      // of every entry, and a price folder holds hundreds.
      {
        std::lock_guard<std::mutex> lock(mutex_);
        listings_.erase(folder);
      }
      return Scan(folder, wanted);
    }
    FolderListing listing;
    if (!List(folder, listing)) return std::nullopt;
    std::optional<std::string> found = Lookup(listing, wanted);
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.changed = st.st_ctim;
    listing.modified = st.st_mtim;
    std::lock_guard<std::mutex> lock(mutex_);
    if (listings_.size() >= kMaxListings) listings_.clear();
    listings_[folder] = std::move(listing);
    return found;
  }

 private:
  static std::optional<std::string> Lookup(const FolderListing& listing,
                                           const std::u32string& wanted) {
    const auto it = listing.first_by_folded.find(wanted);
    if (it == listing.first_by_folded.end()) return std::nullopt;
    return it->second;
  }

  static bool List(const std::string& folder, FolderListing& listing) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = readdir(dir)) {
      std::string candidate = entry->d_name;
      if (candidate == "." || candidate == "..") continue;
      auto [it, added] = listing.first_by_folded.try_emplace(FoldName(candidate), candidate);
      if (!added && candidate < it->second) it->second = std::move(candidate);
    }
    closedir(dir);
    return true;
  }

  // The entry of `folder` that folds to `wanted`, the first in byte order when there are
  // several; read straight from the folder.
  static std::optional<std::string> Scan(const std::string& folder, const std::u32string& wanted) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = readdir(dir)) {
      const std::string_view candidate(entry->d_name);
      if (candidate == "." || candidate == ".." || !FoldsTo(candidate, wanted)) continue;
      if (!found || candidate < *found) found = std::string(candidate);
    }
    closedir(dir);
    return found;
  }

  std::mutex mutex_;
  std::map<std::string, FolderListing> listings_;
};

std::optional<std::string> FindEntryIgnoringCase(const std::string& folder,
                                                 const std::string& name) {
  static ListingStore store;
  return store.Find(folder, name);
}

// ---- Small helpers ------------------------------------------------------------------------

bool StatPath(const std::string& path, struct stat& st) {
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string FolderOf(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == kSeparator) --end;  // ignore trailing separators
  const size_t slash = path.rfind(kSeparator, end - 1);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return std::string(1, kSeparator);
  return path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies everything from `in` to `out`; false on any read or write error.
// How often a long file operation tells its progress, and how often a copy hands what it has
// written to the disk.
constexpr uint64_t kProgressBytes = uint64_t{1} << 20;
constexpr uint64_t kWriteOutBytes = uint64_t{16} << 20;

bool CopyContent(int in, int out, uint64_t total, const FileProgress& progress) {
  std::vector<char> buffer(1 << 16);
  uint64_t done = 0;
  uint64_t told = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) return false;
    done += static_cast<uint64_t>(n);
    // The copy goes to the disk as it is made, so that the fsync at its end is short.
    if (done % kWriteOutBytes < static_cast<uint64_t>(n)) StartWriteOut(out);
    if (progress && done - told >= kProgressBytes) {
      told = done;
      progress(done, std::max(total, done));
    }
  }
}

// Creates a new, empty, hidden file in `folder` under a name no one else uses.
int CreateTemporaryFile(const std::string& folder, std::string& name) {
  static std::atomic<unsigned> counter{0};
  const std::string prefix = (folder == "/" ? std::string() : folder) + kSeparator + ".vlup-copy-" +
                             std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix + std::to_string(counter.fetch_add(1)) + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself has already happened
  ::close(fd);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a late write error shows here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

// ---- Public operations ----------------------------------------------------------------------

std::string ResolvePath(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  bool resolvable = true;  // false once a component is missing: nothing below it exists
  size_t i = 0;
  while (i < path.size()) {
    if (path[i] == kSeparator) {
      out += kSeparator;
      ++i;
      continue;
    }
    size_t end = path.find(kSeparator, i);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(i, end - i);
    i = end;
    if (!resolvable || component == "." || component == "..") {
      out += component;
      continue;
    }
    // `out` is empty or ends with a separator here.
    struct stat st;
    if (::lstat((out + component).c_str(), &st) == 0) {
      out += component;
      continue;
    }
    if (errno != ENOENT) {  // the folder so far is not a folder, or cannot be read
      resolvable = false;
      out += component;
      continue;
    }
    const auto found = FindEntryIgnoringCase(out.empty() ? "." : out, component);
    if (found) {
      out += *found;
    } else {
      out += component;
      resolvable = false;
    }
  }
  return out;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return StatPath(ResolvePath(path), st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return StatPath(ResolvePath(path), st) && S_ISDIR(st.st_mode);
}

// A target without the owner's write permission is treated like a read-only file on Windows:
// it is not replaced (the caller clears the flag first when it means to replace it). The
// check is made on the permission bits so that it holds for every user, root included.
bool CopyFile(const std::string& source, const std::string& target, bool fail_if_exists,
              const FileProgress& progress) {
  const std::string from = ResolvePath(source);
  const std::string to = ResolvePath(target);
  if (from.empty() || to.empty() || to.back() == kSeparator) return false;

  FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return false;
  struct stat source_stat;
  if (::fstat(in.get(), &source_stat) != 0) return false;

  struct stat target_stat;
  const bool target_exists = ::stat(to.c_str(), &target_stat) == 0;
  if (target_exists) {
    if (fail_if_exists || !S_ISREG(target_stat.st_mode)) return false;
    if ((target_stat.st_mode & S_IWUSR) == 0) return false;
    // The same file under two spellings: its content is already the source's.
    if (target_stat.st_dev == source_stat.st_dev && target_stat.st_ino == source_stat.st_ino) {
      return true;
    }
  }

  const std::string folder = FolderOf(to);
  std::string temporary;
  FileDescriptor out(CreateTemporaryFile(folder, temporary));
  if (out.get() < 0) return false;

  const uint64_t total = static_cast<uint64_t>(source_stat.st_size);
  bool ok = CopyContent(in.get(), out.get(), total, progress);
  // A replaced file keeps its permissions; a new one gets the default of the process (umask).
  if (ok && target_exists) ok = ::fchmod(out.get(), target_stat.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(out.get()) == 0;
  if (!out.Close()) ok = false;
  if (ok) {
    if (fail_if_exists) {
      // link() refuses an existing name atomically, so a target that appeared meanwhile is
      // not replaced.
      ok = ::link(temporary.c_str(), to.c_str()) == 0;
      if (!ok && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)) {
        struct stat st;  // a file system without hard links
        ok = ::lstat(to.c_str(), &st) != 0 && ::rename(temporary.c_str(), to.c_str()) == 0;
      }
    } else {
      // A replaced target is held open over the rename, so that the freeing of its blocks
      // happens at the close, beside the program (CloseDescriptor).
      const int replaced = target_exists ? ::open(to.c_str(), O_RDONLY | O_CLOEXEC) : -1;
      ok = ::rename(temporary.c_str(), to.c_str()) == 0;
      if (replaced >= 0) CloseDescriptor(replaced);
    }
  }
  ::unlink(temporary.c_str());  // after link() or on failure; after rename() it is gone
  if (ok) SyncFolder(folder);
  if (ok && progress) progress(total, total);
  return ok;
}

std::optional<int64_t> ModificationSeconds(const std::string& path) {
  struct stat st {};
  if (::stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<int64_t>(st.st_mtime);
}

bool SameFileContent(const std::string& a, const std::string& b, const FileProgress& progress) {
  File fa, fb;
  if (!fa.Open(ResolvePath(a), OpenMode::ReadOnly) ||
      !fb.Open(ResolvePath(b), OpenMode::ReadOnly)) {
    return false;
  }
  uint64_t size_a = 0, size_b = 0;
  if (!fa.Size(&size_a) || !fb.Size(&size_b) || size_a != size_b) return false;
  constexpr size_t kChunk = 64 * 1024;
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
  const std::string resolved = ResolvePath(path);
  struct stat st;
  if (resolved.empty() || ::lstat(resolved.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
    return false;
  }
  // A large file is held open over the unlink, so that the freeing of its blocks happens at
  // the close, beside the program (CloseDescriptor).
  const int held = S_ISREG(st.st_mode) ? ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  const bool removed = ::unlink(resolved.c_str()) == 0;
  if (held >= 0) CloseDescriptor(held);
  return removed;
}

bool SetAttributesNormal(const std::string& path) {
  const std::string resolved = ResolvePath(path);
  struct stat st;
  if (!StatPath(resolved, st)) return false;
  if (st.st_mode & S_IWUSR) return true;
  return ::chmod(resolved.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool ForceDirectories(const std::string& path, int* error) {
  const auto fail = [error](int number) {
    if (error != nullptr) *error = number;
    return false;
  };
  const std::string resolved = ResolvePath(path);
  if (resolved.empty()) return fail(ENOENT);
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = resolved.find(kSeparator, pos + 1);
    const std::string prefix = resolved.substr(0, pos);
    if (prefix.empty() || prefix.back() == kSeparator) continue;  // "//" inside the path
    struct stat st;
    if (::stat(prefix.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
      continue;
    }
    if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return fail(errno);
  }
  struct stat st;
  if (!StatPath(resolved, st)) return fail(errno);
  return S_ISDIR(st.st_mode) || fail(ENOTDIR);
}

}  // namespace platform
