/*
 * Works out which files make up a table, and opens, locks and writes table files with failures
 * turned into Error. LocateHere builds the data path and its companions' paths within one folder;
 * Locate adds the handling of symbolic links, and LocatePath splits a full path and hands it to
 * Locate. Names for temporary files and the journal derive from the folder and stem found there.
 * Conflicts between links are not thrown but noted in link_problem_, where the first one found
 * stays.
 */
#include "xbase/table_files.h"

#include <cerrno>
#include <filesystem>

#include "base/letters.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/system_error.h"
#include "xbase/error.h"

namespace xbase {

namespace {

bool EndsWithDbf(const std::string& name) {
  if (name.size() < 4) return false;
  return base::EqualIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".dbf");
}

void CheckName(const std::string& name) {
  if (name.empty()) throw Error(ErrorKind::Usage, "Kein Tabellenname angegeben.");
  for (char c : name) {
    // A slash would lead out of the given folder, and a NUL would end the path early in system
    // calls.
    if (c == '/' || c == '\t' || c == '\n' || c == '\r' || c == '\0') {
      throw Error(ErrorKind::Usage, "Unzulässiger Tabellenname „" + name + "“.");
    }
  }
}

}  // namespace

const char* ExtensionOf(FileKind kind) {
  // The order must follow the enumerators of FileKind, because the kind is the index; paths_ is
  // indexed the same way.
  static constexpr const char* kExtensions[] = {"dbf", "smt", "nsx", "lfn"};
  return kExtensions[static_cast<size_t>(kind)];
}

// For a linked data file the result describes the table where it really lies: if /a/k.dbf points
// to /b/k.dbf, folder_ is /b and link_folder_ is /a. Temporary files are therefore made beside the
// target, not beside the link.
TableFiles TableFiles::Locate(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  TableFiles here = LocateHere(folder, name);
  auto is_link = [](const std::string& path) {
    std::error_code ec;
    return fs::is_symlink(path, ec);
  };
  const std::string& data = here.Path(FileKind::Data);
  std::error_code ec;
  // Follows a chain of links to its end. A dangling link sets ec and is treated like a file that
  // is not linked.
  const fs::path target = is_link(data) ? fs::canonical(data, ec) : fs::path();
  if (target.empty() || ec) {
    // Not linked (or a link to nothing, which the open reports as a missing table).
    for (FileKind kind : {FileKind::Memo, FileKind::Index, FileKind::LongNames}) {
      if (is_link(here.Path(kind)) && here.link_problem_.empty()) {
        here.link_problem_ =
            "die Begleitdatei " + here.Path(kind) + " ist ein Verweis, die Datendatei nicht";
      }
    }
    return here;
  }

  // LocateHere would append the extension to any other name: a target k.dat would become
  // k.dat.dbf, a different file.
  if (!EndsWithDbf(target.filename().string())) {
    here.link_problem_ = "der Verweis " + data + " zeigt auf " + target.string() +
                         ", keine Datei mit der Endung .dbf";
    return here;
  }
  TableFiles t = LocateHere(target.parent_path().string(), target.filename().string());
  t.link_folder_ = here.folder_;
  t.link_paths_ = here.paths_;
  t.link_problem_ = here.link_problem_;
  for (FileKind kind : {FileKind::Memo, FileKind::Index, FileKind::LongNames}) {
    const std::string& link = here.Path(kind);
    if (!t.link_problem_.empty()) break;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing and is compared below.
    if (!fs::exists(fs::symlink_status(link, ec))) continue;  // made when the file comes
    if (!is_link(link)) {
      t.link_problem_ = "neben dem Verweis " + data + " liegt die eigene Datei " + link;
      continue;
    }
    const fs::path points_to = fs::weakly_canonical(link, ec);
    // Both sides are canonicalized, so two spellings of the same location do not count as a
    // conflict.
    if (ec || points_to != fs::weakly_canonical(t.Path(kind), ec)) {
      t.link_problem_ = "der Verweis " + link + " zeigt nicht auf " + t.Path(kind);
    }
  }
  return t;
}

TableFiles TableFiles::LocateHere(const std::string& folder, const std::string& name) {
  CheckName(name);
  TableFiles t;
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // An empty folder means the current one. The loop above strips trailing slashes but leaves a
  // lone "/" standing, which is the root.
  t.folder_ = base.empty() ? std::string(".") : platform::ResolvePath(base);
  const std::string given = EndsWithDbf(name) ? name : name + ".dbf";
  const std::string data = platform::ResolvePath(t.Beside(given));
  // Read from the resolved path, not from the argument, so the stem and the companions follow the
  // spelling found there.
  const std::string data_name = data.substr(data.rfind('/') + 1);
  t.stem_ = data_name.substr(0, data_name.size() - 4);
  t.data_exists_ = platform::RegularFileExists(data);
  t.paths_[0] = data;
  const std::string extension = data_name.substr(data_name.size() - 3);
  // Only a fully upper-case extension makes the companions upper case: K.DBF goes with K.SMT, but
  // K.Dbf with K.smt.
  const bool upper = extension == "DBF";
  for (FileKind kind : {FileKind::Memo, FileKind::Index, FileKind::LongNames}) {
    const std::string ext =
        upper ? base::UpperAscii(ExtensionOf(kind)) : std::string(ExtensionOf(kind));
    t.paths_[static_cast<size_t>(kind)] = platform::ResolvePath(t.Beside(t.stem_ + "." + ext));
  }
  return t;
}

TableFiles TableFiles::LocatePath(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Without a slash the folder is empty, and LocateHere turns that into the current one.
  if (slash == std::string::npos) return Locate("", path);
  // For "/k.dbf" the part before the slash is empty and would mean the current folder, hence the
  // explicit "/". A path ending in a slash leaves an empty name, which CheckName refuses.
  return Locate(slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1));
}

bool TableFiles::SameTableAs(const TableFiles& other) const {
  // Folders must match exactly, while the data files' names may differ in ASCII case.
  if (folder_ != other.folder_) return false;
  return base::EqualIgnoringAsciiCase(FileName(FileKind::Data), other.FileName(FileKind::Data));
}

std::string TableFiles::Beside(const std::string& file_name) const {
  // Keeps the root from producing a double slash.
  if (folder_ == "/") return "/" + file_name;
  return folder_ + "/" + file_name;
}

std::string TableFiles::FileName(FileKind kind) const {
  const std::string& p = Path(kind);
  return p.substr(p.rfind('/') + 1);
}

std::string TableFiles::TempPath(FileKind kind, const std::string& suffix) const {
  // The extension is lower case here even where the companion's own is upper: stem KUNDEN and
  // suffix ".x" give KUNDEN.smt.x for the memo.
  const std::string exact = Beside(stem_ + "." + ExtensionOf(kind) + suffix);
  // With a data file present, stem_ already has its resolved spelling and the name is used as
  // built; otherwise the name is resolved first. The journal paths follow the same rule.
  return data_exists_ ? exact : platform::ResolvePath(exact);
}

std::string TableFiles::JournalPath() const {
  const std::string exact = Beside(stem_ + ".replace");
  return data_exists_ ? exact : platform::ResolvePath(exact);
}

std::string TableFiles::JournalTempPath() const {
  const std::string exact = Beside(stem_ + ".replace.tmp");
  return data_exists_ ? exact : platform::ResolvePath(exact);
}

// ---- Opening, locking and writing the files of a table ---------------------------------------

[[noreturn]] void ThrowFileError(const std::string& what, int error) {
  throw Error(ErrorKind::Io, what + " (" + platform::SystemErrorText(error) + ").", error);
}

void WriteOrThrow(platform::File& file, uint64_t offset, const void* data, size_t size,
                  const std::string& path) {
  if (!file.WriteAt(offset, data, size)) {
    ThrowFileError("Datei " + path + " nicht schreibbar", file.error());
  }
}

platform::File OpenTableFile(const std::string& path, bool* writable, const std::string& table) {
  platform::File file;
  if (file.Open(path, platform::OpenMode::ReadWrite)) {
    *writable = true;
    return file;
  }
  // Saved before the second Open can replace it, so the errors below describe why opening for
  // writing failed.
  const int error = file.error();
  // Reading alone is tried only when writing was not permitted. `writable` is set only when a file
  // is returned.
  if ((error == EACCES || error == EROFS || error == EPERM) &&
      file.Open(path, platform::OpenMode::ReadOnly)) {
    *writable = false;
    return file;
  }
  if (error == ENOENT) {
    throw Error(ErrorKind::Io, "Die Tabelle " + table + " existiert nicht (" + path + ").");
  }
  if (error == EBUSY) {  // Windows: another program opened the file without sharing it
    throw Error(
        ErrorKind::InUse,
        "Die Tabelle " + table + " wird von einem anderen Programm verwendet (exklusiv geöffnet).");
  }
  ThrowFileError("Datei " + path + " kann nicht geöffnet werden", error);
}

// Returns only with the lock held; the other results throw. A refused shared lock means that
// someone holds an exclusive one, so only that message says so, while an exclusive request can
// also fail against shared locks.
void LockTableFile(platform::File& file, bool exclusive, const std::string& table) {
  switch (file.Lock(exclusive)) {
    case platform::LockResult::Locked:
      return;
    case platform::LockResult::Busy:
      throw Error(ErrorKind::InUse, "Die Tabelle " + table +
                                        " wird von einem anderen Programm verwendet" +
                                        (exclusive ? "." : " (exklusiv geöffnet)."));
    case platform::LockResult::Failed:
      break;
  }
  ThrowFileError("Tabelle " + table + " kann nicht gesperrt werden", file.error());
}

}  // namespace xbase
