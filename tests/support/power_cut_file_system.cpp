/*
 * Models what a disk would hold after a power cut. Changes go to the inner file system first and,
 * once they succeed, are repeated on a tree of nodes with two states: what the program sees now
 * (entries, content) and what has been flushed (durable_entries, durable_content). Synced and
 * SyncFolder carry the first state over to the second; CountFlush numbers these flushes and sets
 * cut_ at the chosen one. From then on the model stands still and further changes fail with EIO.
 * Materialize replaces the root folder's contents with the flushed state.
 */
#include "support/power_cut_file_system.h"

#include "platform/fs.h"
#include "support/forwarding_open_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// A torn write ends on a multiple of this offset in the file.
constexpr uint64_t kPage = 4096;

// Goes through char8_t so that the bytes are read as UTF-8 and not in the platform's narrow
// encoding.
fs::path FsPath(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// '/' only, no doubled separators, no trailing one, no "." parts.
std::string Normal(const std::string& path) {
  std::string out;
  std::string part;
  const auto flush_part = [&] {
    if (part.empty() || part == ".") {
      part.clear();
      return;
    }
    // The first part gets a separator only if the path began with one: "/a//b/./c/" becomes
    // "/a/b/c", and "a\b" becomes "a/b". Parts named ".." stay; Locate turns them away.
    if (!out.empty() || path[0] == '/' || path[0] == '\\') out += '/';
    out += part;
    part.clear();
  };
  for (char c : path) {
    if (c == '/' || c == '\\') {
      flush_part();
    } else {
      part += c;
    }
  }
  flush_part();
  return out;
}

// Names compare without regard to ASCII case, as the Windows file system and the program's
// own lookup do.
std::string Key(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::vector<std::string> Parts(const std::string& relative) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : relative) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A write past the end fills the gap with zero bytes: "x" at offset 4 of a two-byte content makes
// it five bytes long.
void Apply(std::string& content, const std::string& bytes, uint64_t offset) {
  if (content.size() < offset + bytes.size()) content.resize(offset + bytes.size(), '\0');
  std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::string SiteName(const std::source_location& where) {
  std::string file = where.file_name();
  // From the source folder on, so that the name is the same in every build tree.
  for (const char* top : {"/src/", "/tools/", "/tests/"}) {
    const size_t at = file.rfind(top);
    if (at != std::string::npos) {
      file = file.substr(at + 1);
      break;
    }
  }
  std::replace(file.begin(), file.end(), '\\', '/');
  return file + ":" + std::to_string(where.line());
}

// After the cut nothing reaches any disk: the program is told so, and comes to its end soon.
bool Dead(int* error) {
  if (error) *error = EIO;
  return false;
}

// Repeats successful changes of the wrapped file on its node in the owner, which must outlive it.
// Node -1 marks a file that the model does not follow; its writes still reach the wrapped file.
class ModelFile final : public ForwardingOpenFile {
 public:
  ModelFile(std::unique_ptr<platform::OpenFile> inner, PowerCutFileSystem& owner, int node)
      : ForwardingOpenFile(std::move(inner)), owner_(owner), node_(node) {}

  bool WriteAt(uint64_t offset, const void* data, size_t size, int* error) override {
    if (owner_.cut()) return Dead(error);
    if (!inner().WriteAt(offset, data, size, error)) return false;
    if (node_ >= 0) owner_.Wrote(node_, offset, data, size);
    return true;
  }
  bool Truncate(uint64_t size, int* error) override {
    if (owner_.cut()) return Dead(error);
    if (!inner().Truncate(size, error)) return false;
    if (node_ >= 0) owner_.Truncated(node_, size);
    return true;
  }
  bool Sync(const std::source_location& where, int* error) override {
    // The model is the disk here: the real flush would only cost time.
    (void)error;
    if (owner_.cut()) return Dead(error);
    if (node_ >= 0) owner_.Synced(node_, where);
    return true;
  }

 private:
  PowerCutFileSystem& owner_;
  int node_;
};

}  // namespace

PowerCutFileSystem::PowerCutFileSystem(const std::string& root, Options options,
                                       platform::FileSystem& inner)
    : root_(Normal(root)), options_(std::move(options)), inner_(inner) {
  if (options_.ignore_site.empty()) {
    const char* site = std::getenv("VLUP_IGNORE_FLUSH_SITE");
    if (site != nullptr) options_.ignore_site = site;
  }
  // The root has to be the first node: Locate, NodeAt and Materialize take number 0 for it.
  const int top = NewNode(Kind::Folder);
  Load(top, root_);
}

PowerCutFileSystem::~PowerCutFileSystem() = default;

// Nodes are known by number and are not taken out again. A removed name may still stand in
// durable_entries, and a file still open goes on writing to its node.
int PowerCutFileSystem::NewNode(Kind kind) {
  nodes_.emplace_back();
  nodes_.back().kind = kind;
  return static_cast<int>(nodes_.size() - 1);
}

// Whatever exists at the start counts as flushed: contents and names go into both states.
void PowerCutFileSystem::Load(int folder, const std::string& path) {
  std::error_code ec;
  for (const fs::directory_entry& item : fs::directory_iterator(FsPath(path), ec)) {
    const std::string name = Utf8(item.path().filename());
    int node;
    // Has to come before is_directory, which follows links and would load a link to a folder as
    // the folder itself.
    if (item.is_symlink(ec)) {
      node = NewNode(Kind::Link);
      nodes_[node].content = Utf8(fs::read_symlink(item.path(), ec));
    } else if (item.is_directory(ec)) {
      node = NewNode(Kind::Folder);
      Load(node, path + "/" + name);
    } else {
      node = NewNode(Kind::File);
      nodes_[node].last_path = path + "/" + name;
      std::ifstream in(item.path(), std::ios::binary);
      nodes_[node].content.assign(std::istreambuf_iterator<char>(in), {});
      nodes_[node].durable_content = nodes_[node].content;
    }
    nodes_[folder].entries[Key(name)] = Entry{name, node};
  }
  nodes_[folder].durable_entries = nodes_[folder].entries;
}

// Finds the folder node and the name for a path; the last part need not exist, so this serves new
// names too. With root "/t", "/t/Data/A.dbf" gives the node of Data, the key "a.dbf" and the
// spelling "A.dbf". The root itself, paths outside it and paths with a missing parent give
// nothing. The separator after the root is checked so that "/tmp/ab" does not pass as lying below
// "/tmp/a".
std::optional<PowerCutFileSystem::Place> PowerCutFileSystem::Locate(const std::string& path) const {
  const std::string normal = Normal(path);
  if (Key(normal.substr(0, root_.size())) != Key(root_) || normal.size() <= root_.size() ||
      normal[root_.size()] != '/') {
    return std::nullopt;
  }
  const std::vector<std::string> parts = Parts(normal.substr(root_.size() + 1));
  if (parts.empty()) return std::nullopt;
  int folder = 0;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == "..") return std::nullopt;
    const auto it = nodes_[folder].entries.find(Key(parts[i]));
    if (it == nodes_[folder].entries.end() || nodes_[it->second.node].kind != Kind::Folder) {
      return std::nullopt;
    }
    folder = it->second.node;
  }
  return Place{folder, Key(parts.back()), parts.back()};
}

// The root has no place in a parent folder, so it is answered before Locate; -1 means unknown to
// the model.
int PowerCutFileSystem::NodeAt(const std::string& path) const {
  if (Key(Normal(path)) == Key(root_)) return 0;
  const auto place = Locate(path);
  if (!place) return -1;
  const auto it = nodes_[place->folder].entries.find(place->key);
  return it == nodes_[place->folder].entries.end() ? -1 : it->second.node;
}

// Returns whether the flush may take effect. With two flushes counted and cut_before_flush at 3,
// the next call raises the count to 3, sets cut_ and returns false. A flush at the ignored site is
// counted and listed like the others, but also returns false, so its data stays unflushed.
bool PowerCutFileSystem::CountFlush(const std::source_location& where, const std::string& what) {
  if (cut_) return false;
  ++flushes_;
  if (options_.cut_before_flush && flushes_ >= *options_.cut_before_flush) {
    cut_ = true;
    return false;
  }
  const std::string site = SiteName(where);
  ++sites_[site];
  flush_sites_.emplace_back(flushes_, site);
  flushed_paths_.emplace_back(flushes_, what);
  return site != options_.ignore_site;
}

// Matches any part of the path, without regard to case. A file is listed under the name it had at
// the time of the flush, since Rename keeps last_path up to date.
std::vector<uint64_t> PowerCutFileSystem::FlushesTouching(const std::string& path_part) const {
  std::vector<uint64_t> out;
  const std::string wanted = Key(path_part);
  for (const auto& [number, path] : flushed_paths_) {
    if (Key(path).find(wanted) != std::string::npos) out.push_back(number);
  }
  return out;
}

void PowerCutFileSystem::Wrote(int node, uint64_t offset, const void* data, size_t size) {
  if (cut_) return;
  Node& file = nodes_[node];
  // A copy, because the pending write is needed long after the caller's buffer may be gone.
  const std::string bytes(static_cast<const char*>(data), size);
  Apply(file.content, bytes, offset);
  file.pending.push_back(Write{false, offset, bytes});
}

void PowerCutFileSystem::Truncated(int node, uint64_t size) {
  if (cut_) return;
  Node& file = nodes_[node];
  file.content.resize(size, '\0');
  // For a truncation the offset field holds the new size. It has no bytes and so does not count
  // toward the torn half.
  file.pending.push_back(Write{true, size, {}});
}

// Makes the contents durable, not the name: a new file that was flushed is still missing after the
// cut if its folder was not.
void PowerCutFileSystem::Synced(int node, const std::source_location& where) {
  if (!CountFlush(where, nodes_[node].last_path)) return;
  Node& file = nodes_[node];
  file.durable_content = file.content;
  // These writes are now part of durable_content; DiskContent would otherwise apply them a second
  // time.
  file.pending.clear();
}

std::unique_ptr<platform::OpenFile> PowerCutFileSystem::Open(const std::string& path,
                                                             platform::OpenMode mode, int* error) {
  // Reading stays possible after the cut.
  if (cut_ && mode != platform::OpenMode::ReadOnly) {
    Dead(error);
    return nullptr;
  }
  std::unique_ptr<platform::OpenFile> file = inner_.Open(path, mode, error);
  if (file == nullptr) return nullptr;
  int node = -1;
  if (!cut_) {
    if (mode == platform::OpenMode::CreateNew) {
      if (const auto place = Locate(path)) {
        // A new node even if the name was used before: the old one may still be what the flushed
        // folder lists.
        node = NewNode(Kind::File);
        nodes_[node].last_path = Normal(path);
        nodes_[place->folder].entries[place->key] = Entry{place->spelling, node};
      }
    } else if (mode != platform::OpenMode::CreateTemporary) {
      node = NodeAt(path);
      if (node >= 0 && nodes_[node].kind != Kind::File) node = -1;
    }
  }
  return std::make_unique<ModelFile>(std::move(file), *this, node);
}

// Changes only the current entries. Until the folders are flushed the disk keeps the old name, and
// after a move between folders, with only one of them flushed, it may list the file twice or not
// at all.
bool PowerCutFileSystem::Rename(const std::string& from, const std::string& to, bool replace,
                                int* error) {
  if (cut_) return Dead(error);
  if (!inner_.Rename(from, to, replace, error)) return false;
  const auto source = Locate(from);
  const auto target = Locate(to);
  int node = -1;
  if (source) {
    auto& entries = nodes_[source->folder].entries;
    const auto it = entries.find(source->key);
    if (it != entries.end()) {
      node = it->second.node;
      // The old entry goes first: when only the case of a name changes, both keys are equal, and
      // erasing last would remove the new entry.
      entries.erase(it);
    }
  }
  if (target && node >= 0) {
    nodes_[target->folder].entries[target->key] = Entry{target->spelling, node};
    nodes_[node].last_path = Normal(to);
  }
  return true;
}

bool PowerCutFileSystem::Remove(const std::string& path, int* error) {
  if (cut_) return Dead(error);
  if (!inner_.Remove(path, error)) return false;
  if (const auto place = Locate(path)) nodes_[place->folder].entries.erase(place->key);
  return true;
}

bool PowerCutFileSystem::Link(const std::string& existing, const std::string& link, int* error) {
  if (cut_) return Dead(error);
  if (!inner_.Link(existing, link, error)) return false;
  const int node = NodeAt(existing);
  const auto place = Locate(link);
  // Both names share one node, so a flush through either covers the contents.
  if (node >= 0 && place) nodes_[place->folder].entries[place->key] = Entry{place->spelling, node};
  return true;
}

bool PowerCutFileSystem::SymbolicLink(const std::string& target, const std::string& link,
                                      int* error) {
  if (cut_) return Dead(error);
  if (!inner_.SymbolicLink(target, link, error)) return false;
  if (const auto place = Locate(link)) {
    const int node = NewNode(Kind::Link);
    // WriteTree reads a link's target from content, so flushing the folder is enough to make the
    // link durable.
    nodes_[node].content = target;
    nodes_[place->folder].entries[place->key] = Entry{place->spelling, node};
  }
  return true;
}

bool PowerCutFileSystem::MakeFolder(const std::string& path, int* error) {
  if (cut_) return Dead(error);
  if (!inner_.MakeFolder(path, error)) return false;
  if (const auto place = Locate(path)) {
    // The new folder has no durable entries. Flushing its parent brings it to the disk, but empty
    // until it is flushed itself.
    const int node = NewNode(Kind::Folder);
    nodes_[place->folder].entries[place->key] = Entry{place->spelling, node};
  }
  return true;
}

bool PowerCutFileSystem::RemoveFolder(const std::string& path, int* error) {
  if (cut_) return Dead(error);
  if (!inner_.RemoveFolder(path, error)) return false;
  if (const auto place = Locate(path)) nodes_[place->folder].entries.erase(place->key);
  return true;
}

bool PowerCutFileSystem::SyncFolder(const std::string& folder, const std::source_location& where,
                                    int* error) {
  if (cut_) return Dead(error);
  // The model is the disk here: the real flush would only cost time. A folder that is not
  // there fails as the system's flush would.
  if (!platform::DirectoryExists(folder)) {
    if (error) *error = ENOENT;
    return false;
  }
  const int node = NodeAt(folder);
  if (node < 0 || nodes_[node].kind != Kind::Folder) return true;
  // Covers the names directly in this folder, neither its parent's entry for it nor the contents
  // of its files.
  if (CountFlush(where, Normal(folder) + "/")) nodes_[node].durable_entries = nodes_[node].entries;
  return true;
}

bool PowerCutFileSystem::MakeWritable(const std::string& path, int* error) {
  if (cut_) return Dead(error);
  return inner_.MakeWritable(path, error);
}

// Without torn only flushed contents survive. With it, half of the pending bytes arrive as well,
// in the order written. Example: 3000 bytes at 0, then 9000 at 3000, give a budget of 6000. The
// first write fits and leaves 3000; the second would reach 6000, is cut back to the page boundary
// at 4096, and so adds 1096 bytes.
std::string PowerCutFileSystem::DiskContent(const Node& node) const {
  std::string content = node.durable_content;
  if (!options_.torn) return content;
  uint64_t total = 0;
  for (const Write& write : node.pending) total += write.bytes.size();
  uint64_t budget = total / 2;
  for (const Write& write : node.pending) {
    if (write.truncate) {
      content.resize(write.offset, '\0');
      continue;
    }
    if (write.bytes.size() <= budget) {
      Apply(content, write.bytes, write.offset);
      budget -= write.bytes.size();
      continue;
    }
    const uint64_t end = (write.offset + budget) / kPage * kPage;
    // The boundary can lie at or before the start of the write; then nothing of it arrives.
    if (end > write.offset) Apply(content, write.bytes.substr(0, end - write.offset), write.offset);
    break;
  }
  return content;
}

// Builds the folder from durable_entries alone; written maps each node to the first path it got.
void PowerCutFileSystem::WriteTree(int folder, const std::string& path,
                                   std::map<int, std::string>& written) const {
  for (const auto& [key, entry] : nodes_[folder].durable_entries) {
    const std::string target = path + "/" + entry.spelling;
    const Node& node = nodes_[entry.node];
    std::error_code ec;
    if (const auto seen = written.find(entry.node); seen != written.end()) {
      // A second name of the same file (a hard link), or a folder that the disk lists in two
      // places after a move between folders: the folder stays empty in its second place.
      if (node.kind == Kind::Folder) {
        fs::create_directory(FsPath(target));
      } else {
        fs::create_hard_link(FsPath(seen->second), FsPath(target), ec);
        if (ec) fs::copy_file(FsPath(seen->second), FsPath(target), ec);
      }
      continue;
    }
    // Noted before the descent: after several moves the flushed entries can list two folders
    // inside each other, and the walk would not end.
    written[entry.node] = target;
    switch (node.kind) {
      case Kind::Folder:
        fs::create_directory(FsPath(target));
        WriteTree(entry.node, target, written);
        break;
      case Kind::Link:
        fs::create_symlink(FsPath(node.content), FsPath(target), ec);
        break;
      case Kind::File: {
        std::ofstream out(FsPath(target), std::ios::binary);
        const std::string content = DiskContent(node);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) throw std::runtime_error("Datei " + target + " nicht schreibbar");
        break;
      }
    }
  }
}

void PowerCutFileSystem::Materialize() {
  const fs::path top = FsPath(root_);
  for (const fs::directory_entry& item : fs::directory_iterator(top)) {
    fs::remove_all(item.path());
  }
  std::map<int, std::string> written;
  // The root is already there, so it is entered by hand and only its contents are built anew.
  written[0] = root_;
  WriteTree(0, root_, written);
}

}  // namespace testing_support
