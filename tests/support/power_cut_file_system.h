// A file system for tests that keeps what a disk keeps through a power cut.
//
// It passes every call on to the file system it replaces, and beside that keeps a model of
// the folder tree below `root`, in two states:
// - as the program sees it: every file's bytes and every folder's names, changed by each
//   write, truncation, creation, rename, link and removal;
// - as the disk holds it: a file's bytes as they were at its last flush (File::Sync), a
//   folder's names as they were at its last flush (SyncFolder). A folder created, or a name
//   created, renamed or removed, reaches the disk only with its folder's flush.
// At the start both are what is on disk below `root`.
//
// A power cut at flush number n (counted from 1 over the flushes of files and folders below
// `root`) freezes the disk's state just before that flush: from then on every call that would
// change a disk fails with EIO (reads still answer), so that the program comes to its end.
// Afterwards Materialize() replaces the tree below `root` by the frozen disk, and the next run
// starts on it. In the torn variant a part of what a file was written since its last flush survives
// too: the writes in their order, up to half of those bytes rounded down to whole 4 KiB pages of
// the file.
//
// Scratch files without a name (OpenMode::CreateTemporary) and everything outside `root` are
// passed on and not modelled: a power cut leaves nothing of them that counts.
//
// Flushes name the place in the program that asks for them; `ignore_site` leaves every flush
// of one place out of the model (the flush still happens on the real disk), to show what the
// flushes of that place protect.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace testing_support {

class PowerCutFileSystem : public platform::FileSystem {
 public:
  struct Options {
    // The flush before which the power goes; none: the power stays.
    std::optional<uint64_t> cut_before_flush;
    bool torn = false;
    // "file:line" of a flush call site whose flushes do not reach the model's disk; by default
    // the one that VLUP_IGNORE_FLUSH_SITE names (`./run flush-sites`).
    std::string ignore_site;
  };

  PowerCutFileSystem(const std::string& root, Options options,
                     platform::FileSystem& inner = platform::SystemFileSystem());
  ~PowerCutFileSystem() override;

  // The flushes counted so far below the root (when the power stayed: all of the run).
  uint64_t flushes() const { return flushes_; }
  bool cut() const { return cut_; }
  // Every flush call site seen ("file:line"), with how often it flushed.
  const std::map<std::string, uint64_t>& sites() const { return sites_; }
  // Each flush counted: its number and its call site.
  const std::vector<std::pair<uint64_t, std::string>>& flush_sites() const { return flush_sites_; }
  // The flush numbers (counted as for cut_before_flush) at which a file's name in a folder
  // matching `path_part` was flushed, or a file of it; for choosing where to cut.
  std::vector<uint64_t> FlushesTouching(const std::string& path_part) const;

  // Cuts the power now: as a cut before the next flush.
  void CutNow() { cut_ = true; }

  // Replaces the tree below the root on the real disk by the disk's state of the model (the
  // frozen one after a cut). Call when the run is over and its files are closed.
  void Materialize();

  // platform::FileSystem
  std::unique_ptr<platform::OpenFile> Open(const std::string& path, platform::OpenMode mode,
                                           int* error) override;
  bool Rename(const std::string& from, const std::string& to, bool replace, int* error) override;
  bool Remove(const std::string& path, int* error) override;
  bool Link(const std::string& existing, const std::string& link, int* error) override;
  bool SymbolicLink(const std::string& target, const std::string& link, int* error) override;
  bool MakeFolder(const std::string& path, int* error) override;
  bool RemoveFolder(const std::string& path, int* error) override;
  bool SyncFolder(const std::string& folder, const std::source_location& where,
                  int* error) override;
  bool MakeWritable(const std::string& path, int* error) override;

  // For the open files of this file system.
  void Wrote(int node, uint64_t offset, const void* data, size_t size);
  void Truncated(int node, uint64_t size);
  void Synced(int node, const std::source_location& where);

 private:
  struct Write {
    bool truncate = false;
    uint64_t offset = 0;  // the new size for a truncation
    std::string bytes;
  };
  struct Entry {
    std::string spelling;
    int node = -1;
  };
  enum class Kind { File, Folder, Link };
  struct Node {
    Kind kind = Kind::File;
    std::string content;                           // file: as the program sees it; link: its target
    std::string durable_content;                   // file: as on the disk
    std::vector<Write> pending;                    // file: written since its last flush
    std::map<std::string, Entry> entries;          // folder: as the program sees it
    std::map<std::string, Entry> durable_entries;  // folder: as on the disk
    std::string last_path;                         // where it was last given a name
  };

  void Load(int folder, const std::string& path);
  int NewNode(Kind kind);
  // The folder node and the entry key of `path` below the root; nullopt outside the root or
  // where a folder on the way is not in the model.
  struct Place {
    int folder;
    std::string key;
    std::string spelling;
  };
  std::optional<Place> Locate(const std::string& path) const;
  int NodeAt(const std::string& path) const;
  // Counts a flush and says whether it reaches the model (false after the cut or for an
  // ignored site).
  bool CountFlush(const std::source_location& where, const std::string& what);
  std::string DiskContent(const Node& node) const;
  void WriteTree(int folder, const std::string& path, std::map<int, std::string>& written) const;

  std::string root_;
  Options options_;
  platform::FileSystem& inner_;
  std::vector<Node> nodes_;
  uint64_t flushes_ = 0;
  bool cut_ = false;
  std::map<std::string, uint64_t> sites_;
  std::vector<std::pair<uint64_t, std::string>> flushed_paths_;
  std::vector<std::pair<uint64_t, std::string>> flush_sites_;
};

}  // namespace testing_support
