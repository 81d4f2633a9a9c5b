// The queries of fs.h on POSIX, with the name matching of the Windows file system.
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
#include "platform/fs.h"
#include "platform/fs_system.h"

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

std::optional<int64_t> ModificationSeconds(const std::string& path) {
  struct stat st {};
  if (::stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<int64_t>(st.st_mtime);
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

std::optional<uint64_t> FreeBytes(const std::string& folder) {
  struct statfs st;
  if (::statfs(ResolvePath(folder).c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_bsize);
}

namespace native {

bool IsSeparator(char c) {
  return c == kSeparator;
}

size_t RootLength(const std::string& path) {
  return !path.empty() && path[0] == kSeparator ? 1 : 0;
}

std::string PathForSystem(const std::string& path) {
  return ResolvePath(path);
}

std::optional<EntryInfo> Entry(const std::string& path) {
  struct stat st;
  if (!StatPath(path, st)) return std::nullopt;
  return EntryInfo{S_ISDIR(st.st_mode), (st.st_mode & S_IWUSR) == 0,
                   static_cast<uint64_t>(st.st_size)};
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return StatPath(a, sa) && StatPath(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CopyPermissions(const std::string& original, const std::string& copy) {
  struct stat st;
  return StatPath(original, st) && ::chmod(copy.c_str(), st.st_mode & 07777) == 0;
}

unsigned long ProcessNumber() {
  return static_cast<unsigned long>(::getpid());
}

}  // namespace native

}  // namespace platform
