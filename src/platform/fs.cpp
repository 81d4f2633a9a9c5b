// File-system operations on POSIX with the name matching of the Windows file system.
//
// Name matching: a path component is taken as written when an entry of exactly that spelling
// exists; otherwise the entries of its folder are compared after folding the letters of ASCII
// and of Windows-1252 (decoded from the UTF-8 file names) to lower case. Several entries that
// differ only in case can exist on POSIX; the first of them in byte order is taken, so the
// choice does not depend on the order in which the folder lists them.
//
// Folder listings are kept for reuse: a run looks up thousands of names that do not exist
// (leftovers of an interrupted replacement, optional companion files, names asked in another
// case than on disk), each of which would read its folder again, and a run changes the folders
// it works in all the time (a price folder of hundreds of files is rewritten file by file). A
// kept listing follows every change of its folder through the kernel's change notices
// (inotify): a watch is set before the folder is read, and the notices queued since the last
// lookup are applied before each lookup, so the listing is exactly the folder as of that
// moment, whoever changed it. When notices were lost (queue overflow) every listing is
// dropped. Only folders on local file systems are kept (ext2/3/4, XFS, Btrfs, tmpfs): a change
// made on a share by another computer is not reported. Other folders are read afresh for each
// name looked up.
//
// Copying never truncates a target in place: the copy is written to a fresh temporary file in
// the target folder, flushed, and renamed over the target. A copy that fails part-way leaves
// the target as it was and removes the temporary file. A process that dies during a copy can
// leave a hidden ".vlup-copy-*" file behind, never a damaged target.
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <compare>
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

// How many folder listings are kept at most; all are dropped beyond that.
constexpr size_t kMaxListings = 512;

// The changes of a folder's entries that a kept listing follows, and the ends of its watch.
constexpr uint32_t kWatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_UNMOUNT | IN_ONLYDIR;

// The entries of one folder by folded name, each with its spellings in byte order.
class FolderListing {
 public:
  void Add(const std::string& name) {
    std::vector<std::string>& spellings = by_folded_[FoldName(name)];
    const auto at = std::lower_bound(spellings.begin(), spellings.end(), name);
    if (at == spellings.end() || *at != name) spellings.insert(at, name);
  }
  void Remove(const std::string& name) {
    const auto it = by_folded_.find(FoldName(name));
    if (it == by_folded_.end()) return;
    std::vector<std::string>& spellings = it->second;
    spellings.erase(std::remove(spellings.begin(), spellings.end(), name), spellings.end());
    if (spellings.empty()) by_folded_.erase(it);
  }
  std::optional<std::string> Find(const std::u32string& wanted) const {
    const auto it = by_folded_.find(wanted);
    if (it == by_folded_.end()) return std::nullopt;
    return it->second.front();
  }

 private:
  std::map<std::u32string, std::vector<std::string>> by_folded_;
};

// Local file systems: every change of their folders passes through this computer's kernel,
// which reports it to the watches. A share's folder changed by another computer is not
// reported, so shares are never kept.
bool IsLocalFileSystem(const std::string& folder) {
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

class ListingStore {
 public:
  ~ListingStore() { Forget(); }

  // The entry of `folder` whose name equals `name` without regard to case; the first in byte
  // order when there are several.
  std::optional<std::string> Find(const std::string& folder, const std::string& name) {
    const std::u32string wanted = FoldName(name);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    const FolderId id{st.st_dev, st.st_ino};
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Watching()) return Scan(folder, wanted);
    TakeNotices();
    if (const auto kept = listings_.find(id); kept != listings_.end()) {
      return kept->second.listing.Find(wanted);
    }
    if (!IsLocalFileSystem(folder)) return Scan(folder, wanted);
    if (!Keep(folder, id)) return Scan(folder, wanted);
    TakeNotices();  // changes made while the folder was read
    const auto kept = listings_.find(id);
    if (kept == listings_.end()) return Scan(folder, wanted);
    return kept->second.listing.Find(wanted);
  }

 private:
  struct FolderId {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FolderId&) const = default;
  };
  struct Kept {
    int watch;
    FolderListing listing;
  };

  // Whether changes can be watched: one notice queue per process, made at first use. A child
  // made by fork shares its parent's queue; reading it would take the parent's notices, so
  // the child lets go of it and makes its own.
  bool Watching() {
    if (notices_ >= 0 && owner_ != ::getpid()) {
      ::close(notices_);  // the child's copy only: the parent's watches stay
      notices_ = -1;
      listings_.clear();
      folder_of_watch_.clear();
    }
    if (notices_ < 0 && !given_up_) {
      notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      owner_ = ::getpid();
      given_up_ = notices_ < 0;
    }
    return notices_ >= 0;
  }

  // Starts watching `folder` and reads its entries; false when it cannot be kept.
  bool Keep(const std::string& folder, const FolderId& id) {
    if (listings_.size() >= kMaxListings) DropAll();
    // The watch comes first: every change after it is reported, every change before it is
    // in the listing read next.
    const int watch = ::inotify_add_watch(notices_, folder.c_str(), kWatchedChanges);
    if (watch < 0) return false;
    struct stat st;
    Kept kept{watch, {}};
    if (::stat(folder.c_str(), &st) != 0 || FolderId{st.st_dev, st.st_ino} != id ||
        !ReadEntries(folder, kept.listing)) {
      // The path now names another folder, or cannot be read.
      ::inotify_rm_watch(notices_, watch);
      return false;
    }
    folder_of_watch_[watch] = id;
    listings_[id] = std::move(kept);
    return true;
  }

  static bool ReadEntries(const std::string& folder, FolderListing& listing) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = readdir(dir)) {
      const std::string_view candidate(entry->d_name);
      if (candidate == "." || candidate == "..") continue;
      listing.Add(std::string(candidate));
    }
    closedir(dir);
    return true;
  }

  // Brings every kept listing up to date with the changes reported since the last call.
  void TakeNotices() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(notices_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;
      if (n <= 0) {  // the queue is broken: nothing kept can be trusted any more
        Forget();
        given_up_ = true;
        return;
      }
      for (ssize_t at = 0; at < n;) {
        const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
        Apply(*notice);
      }
    }
  }

  void Apply(const inotify_event& notice) {
    if (notice.mask & IN_Q_OVERFLOW) {  // changes were lost
      DropAll();
      return;
    }
    const auto folder = folder_of_watch_.find(notice.wd);
    if (folder == folder_of_watch_.end()) return;  // a watch already let go
    const auto kept = listings_.find(folder->second);
    if (notice.mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
      if (!(notice.mask & IN_IGNORED)) ::inotify_rm_watch(notices_, notice.wd);
      if (kept != listings_.end()) listings_.erase(kept);
      folder_of_watch_.erase(folder);
      return;
    }
    if (kept == listings_.end() || notice.len == 0) return;
    const std::string name(notice.name);  // the name is padded with zero bytes
    if (notice.mask & (IN_CREATE | IN_MOVED_TO)) kept->second.listing.Add(name);
    if (notice.mask & (IN_DELETE | IN_MOVED_FROM)) kept->second.listing.Remove(name);
  }

  void DropAll() {
    for (const auto& [watch, id] : folder_of_watch_) ::inotify_rm_watch(notices_, watch);
    folder_of_watch_.clear();
    listings_.clear();
  }

  void Forget() {
    if (notices_ >= 0 && owner_ == ::getpid()) ::close(notices_);
    notices_ = -1;
    folder_of_watch_.clear();
    listings_.clear();
  }

  // The entry of `folder` that folds to `wanted`, the first in byte order when there are
  // several; read straight from the folder, for a folder whose listing is not kept.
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
  int notices_ = -1;
  pid_t owner_ = 0;
  bool given_up_ = false;
  std::map<FolderId, Kept> listings_;
  std::map<int, FolderId> folder_of_watch_;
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
  // A path that exists as written needs no lookup: every folder above it exists as written
  // too, which is what the walk below would find one component at a time.
  struct stat whole;
  if (path.empty()) return path;
  if (::lstat(path.c_str(), &whole) == 0) return path;
  // Most names looked up and not found are files missing in a folder that exists as written
  // (companions, leftovers of a replacement): only the last component needs the lookup.
  const size_t slash = path.rfind(kSeparator);
  if (errno == ENOENT && slash != std::string::npos && slash > 0 && slash + 1 < path.size()) {
    const std::string folder = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    if (name != "." && name != ".." && ::stat(folder.c_str(), &whole) == 0 &&
        S_ISDIR(whole.st_mode)) {
      return folder + FindEntryIgnoringCase(folder, name).value_or(name);
    }
  }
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

namespace {

std::vector<std::string> ListEntries(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  const std::string resolved = ResolvePath(folder);
  DIR* dir = opendir(resolved.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name(entry->d_name);
    if (name == "." || name == "..") continue;
    struct stat st;
    const std::string path = resolved + kSeparator + name;
    if (::stat(path.c_str(), &st) != 0) continue;
    if (folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> ListFolders(const std::string& folder) {
  return ListEntries(folder, true);
}

std::vector<std::string> ListFiles(const std::string& folder) {
  return ListEntries(folder, false);
}

bool RemoveEmptyFolder(const std::string& folder) {
  return ::rmdir(ResolvePath(folder).c_str()) == 0;
}

bool LinkFile(const std::string& existing, const std::string& link) {
  return ::link(ResolvePath(existing).c_str(), ResolvePath(link).c_str()) == 0;
}

std::optional<uint64_t> FreeBytes(const std::string& folder) {
  struct statfs st;
  if (::statfs(ResolvePath(folder).c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_bsize);
}

}  // namespace platform
