// The files that make up one table: data (.dbf), memo (.smt), production index (.nsx) and long
// field names (.lfn), found without regard to letter case, plus the names of the temporary
// files and the journal that a whole-file replacement uses (see replacement.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file.h"

namespace xbase {

enum class FileKind { Data = 0, Memo = 1, Index = 2, LongNames = 3 };
inline constexpr std::array<FileKind, 4> kAllFileKinds = {FileKind::Data, FileKind::Memo,
                                                          FileKind::Index, FileKind::LongNames};

class TableFiles {
 public:
  TableFiles() = default;

  // The table `name` ("artikel", "artikel.dbf", any case) in `folder` (empty: the current
  // folder). Existing files are spelled as on disk; missing companions take the stem of the
  // data file and an extension in the letter case of its extension. A data file that is a
  // symbolic link is followed (see linked()).
  static TableFiles Locate(const std::string& folder, const std::string& name);
  // The table at `path`: folder and stem, with or without ".dbf" (CreateNew).
  static TableFiles LocatePath(const std::string& path);

  const std::string& folder() const { return folder_; }
  const std::string& Path(FileKind kind) const { return paths_[static_cast<size_t>(kind)]; }
  // The file name of Path(kind), without folder.
  std::string FileName(FileKind kind) const;
  // For messages: the data file's path.
  const std::string& DisplayName() const { return Path(FileKind::Data); }

  // A temporary file beside the table: <stem>.<ext><suffix>, e.g. "artikel.dbf.new". When the
  // data file does not exist, a temporary file of another letter case is found too.
  std::string TempPath(FileKind kind, const std::string& suffix) const;
  std::string JournalPath() const;      // <stem>.replace
  std::string JournalTempPath() const;  // <stem>.replace.tmp

  // Same folder and the same data file name without regard to ASCII letter case.
  bool SameTableAs(const TableFiles& other) const;

  // A data file that is a symbolic link: the table is the set of files at the link's target
  // (folder() and every Path() lie there, so a replacement renames within the target's folder
  // and the link stays a link), and the folder the table was named by holds links to them.
  bool linked() const { return !link_folder_.empty(); }
  // The path of `kind` in the folder the table was named by (where its link is); the same as
  // Path(kind) for a table that is not linked.
  const std::string& LinkPath(FileKind kind) const {
    return linked() ? link_paths_[static_cast<size_t>(kind)] : Path(kind);
  }
  // Why the files of this table cannot be replaced safely (a companion that is a link while
  // the data file is none, a companion beside the data file's link that is a file of its own
  // or a link to another table); empty when they can.
  const std::string& link_problem() const { return link_problem_; }

 private:
  std::string Beside(const std::string& file_name) const;
  static TableFiles LocateHere(const std::string& folder, const std::string& name);

  std::string folder_;
  std::string stem_;
  bool data_exists_ = false;
  std::array<std::string, 4> paths_;
  std::string link_folder_;
  std::array<std::string, 4> link_paths_;
  std::string link_problem_;
};

const char* ExtensionOf(FileKind kind);  // "dbf", "smt", "nsx", "lfn"

// Opening and locking the files of a table: read and write, or read only when the file is
// write-protected; the lock in the table's mode, never waiting (InUse).
platform::File OpenTableFile(const std::string& path, bool* writable, const std::string& table);
void LockTableFile(platform::File& file, bool exclusive, const std::string& table);
// ErrorKind::Io with the system's reason for `error`.
[[noreturn]] void ThrowFileError(const std::string& what, int error);
void WriteOrThrow(platform::File& file, uint64_t offset, const void* data, size_t size,
                  const std::string& path);

}  // namespace xbase
