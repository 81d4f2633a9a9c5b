/*
 * Puts a fault decision in front of the real file operations. Calls that can be made to fail first
 * describe themselves to Pass, which records them, counts them and says whether they may go on;
 * only then does the replaced file system see them, so a refused operation changes nothing on the
 * disk. Open wraps each file it gets in a FaultyFile, which sends reads, writes, truncations and
 * flushes through the same Pass. All files and threads thus share one count and one full-disk
 * state under one mutex.
 */
#include "support/faulty_file_system.h"

#include <cerrno>
#include <utility>

#include "platform/system_error.h"
#include "support/forwarding_open_file.h"

namespace testing_support {

namespace {

// Lower-case ASCII letters, '/' for '\'.
std::string Comparable(const std::string& path) {
  std::string out = path;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
  }
  return out;
}

// An empty part matches every path. Both sides are normalised, so "DATEN\Alt" is found in
// "/tmp/daten/alt/x".
bool Holds(const std::string& path, const std::string& part) {
  return part.empty() || Comparable(path).find(Comparable(part)) != std::string::npos;
}

bool Holds(const FaultyFileSystem::Operation& operation, const std::string& part) {
  return Holds(operation.path, part) || (!operation.from.empty() && Holds(operation.from, part));
}

bool Fail(int* error, int number) {
  if (error != nullptr) *error = number;
  return false;
}

// Holds a reference to the file system that opened it, which must therefore outlive the file.
class FaultyFile final : public ForwardingOpenFile {
 public:
  FaultyFile(std::unique_ptr<platform::OpenFile> inner, FaultyFileSystem& owner, std::string path)
      : ForwardingOpenFile(std::move(inner)), owner_(owner), path_(std::move(path)) {}

  bool ReadAt(uint64_t offset, void* buffer, size_t size, size_t* got, int* error) override {
    if (!owner_.Pass({FaultyFileSystem::kRead, path_, {}}, false, error)) return false;
    return inner().ReadAt(offset, buffer, size, got, error);
  }
  bool WriteAt(uint64_t offset, const void* data, size_t size, int* error) override {
    if (!owner_.Pass({FaultyFileSystem::kWrite, path_, {}}, true, error)) return false;
    return inner().WriteAt(offset, data, size, error);
  }
  bool Truncate(uint64_t size, int* error) override {
    uint64_t now = 0;
    int ignored = 0;
    // A size that cannot be read counts as lengthening, so on a full disk the truncation fails.
    // With 100 bytes in the file, a cut to 40 still works there and one to 200 does not.
    const bool longer = !inner().Size(&now, &ignored) || size > now;
    if (!owner_.Pass({FaultyFileSystem::kWrite, path_, {}}, longer, error)) return false;
    return inner().Truncate(size, error);
  }
  bool Sync(const std::source_location& where, int* error) override {
    if (!owner_.Pass({FaultyFileSystem::kFlush, path_, {}}, false, error)) return false;
    // A flush that is not passed on reports success, but Pass has already listed it and may have
    // failed it.
    return !owner_.passes_flushes() || inner().Sync(where, error);
  }

 private:
  FaultyFileSystem& owner_;
  const std::string path_;
};

}  // namespace

std::string FaultyFileSystem::KindName(Kind kind) {
  switch (kind) {
    case kWrite:
      return "Schreiben";
    case kCreate:
      return "Anlegen";
    case kRename:
      return "Umbenennen";
    case kFolder:
      return "Ordner anlegen";
    case kFlush:
      return "Flush";
    case kRead:
      return "Lesen";
    default:
      return "?";
  }
}

FaultyFileSystem::FaultyFileSystem(Fault fault, platform::FileSystem& inner)
    : fault_(std::move(fault)), inner_(inner) {}

bool FaultyFileSystem::DiskFullError() const {
  return fault_.error == ENOSPC || fault_.error == EDQUOT;
}

bool FaultyFileSystem::failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

void FaultyFileSystem::Free() {
  std::lock_guard<std::mutex> lock(mutex_);
  // `failed_` stays set, so the fault does not strike a second time.
  full_ = false;
}

std::vector<FaultyFileSystem::Operation> FaultyFileSystem::operations() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return operations_;
}

// `number` also advances for operations before `after` or off `path_part`, because a fault without
// a path part counts those too. With kWrite, part "a" and after "b", the list write a, create b,
// write b, write a gives {3}.
std::vector<uint64_t> FaultyFileSystem::Numbers(const std::vector<Operation>& operations,
                                                unsigned kinds, const std::string& path_part,
                                                const std::string& after) {
  std::vector<uint64_t> numbers;
  uint64_t number = 0;
  bool reached = after.empty();
  for (const Operation& operation : operations) {
    // Tested before the kind filter, so an operation of an uncounted kind can also mark the start.
    reached = reached || Holds(operation, after);
    if ((operation.kind & kinds) == 0) continue;
    ++number;
    if (reached && Holds(operation, path_part)) numbers.push_back(number);
  }
  return numbers;
}

// The lock covers the decision only; the real operation runs after it is released.
bool FaultyFileSystem::Pass(Operation operation, bool needs_room, int* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Must be worked out before `operation` is moved into the list below. Once the fault has
  // happened nothing is counted any more.
  const bool counts = fault_.fail_at != 0 && !failed_ && (operation.kind & fault_.kinds) != 0 &&
                      Holds(operation, fault_.path_part);
  operations_.push_back(std::move(operation));
  if (counts && ++counted_ == fault_.fail_at) {
    failed_ = true;
    full_ = DiskFullError();
    return Fail(error, fault_.error);
  }
  // Applies to operations outside the chosen kinds and path as well.
  if (full_ && needs_room) return Fail(error, fault_.error);
  return true;
}

std::unique_ptr<platform::OpenFile> FaultyFileSystem::Open(const std::string& path,
                                                           platform::OpenMode mode, int* error) {
  if (mode != platform::OpenMode::ReadOnly) {
    const bool creates =
        mode == platform::OpenMode::CreateNew || mode == platform::OpenMode::CreateTemporary;
    // Read-only opens are not listed at all. Opening an existing file for writing is counted but
    // needs no room.
    if (!Pass({kCreate, path, {}}, creates, error)) return nullptr;
  }
  std::unique_ptr<platform::OpenFile> file = inner_.Open(path, mode, error);
  if (file == nullptr) return nullptr;
  return std::make_unique<FaultyFile>(std::move(file), *this, path);
}

bool FaultyFileSystem::Rename(const std::string& from, const std::string& to, bool replace,
                              int* error) {
  // The target goes in as `path` and the source as `from`, the reverse of the parameter order.
  if (!Pass({kRename, to, from}, false, error)) return false;
  return inner_.Rename(from, to, replace, error);
}

// Bypasses Pass: a removal is neither listed nor failed, and it leaves `full_` as it is.
bool FaultyFileSystem::Remove(const std::string& path, int* error) {
  return inner_.Remove(path, error);
}

bool FaultyFileSystem::Link(const std::string& existing, const std::string& link, int* error) {
  // A new name needs room in its folder.
  if (!Pass({kCreate, link, {}}, true, error)) return false;
  return inner_.Link(existing, link, error);
}

bool FaultyFileSystem::SymbolicLink(const std::string& target, const std::string& link,
                                    int* error) {
  // Listed under the link's own path; a path part that occurs only in `target` does not match.
  if (!Pass({kCreate, link, {}}, true, error)) return false;
  return inner_.SymbolicLink(target, link, error);
}

bool FaultyFileSystem::MakeFolder(const std::string& path, int* error) {
  if (!Pass({kFolder, path, {}}, true, error)) return false;
  return inner_.MakeFolder(path, error);
}

bool FaultyFileSystem::RemoveFolder(const std::string& path, int* error) {
  return inner_.RemoveFolder(path, error);
}

bool FaultyFileSystem::SyncFolder(const std::string& folder, const std::source_location& where,
                                  int* error) {
  if (!Pass({kFlush, folder, {}}, false, error)) return false;
  return !fault_.pass_flushes || inner_.SyncFolder(folder, where, error);
}

bool FaultyFileSystem::MakeWritable(const std::string& path, int* error) {
  return inner_.MakeWritable(path, error);
}

}  // namespace testing_support
