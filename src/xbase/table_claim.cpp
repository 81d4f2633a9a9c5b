// TableClaim: see table_claim.h for what counts as held by another program.
#include "xbase/table_claim.h"

#include <cerrno>

#include "platform/fs.h"
#include "platform/system_error.h"
#include "xbase/error.h"
#include "xbase/replacement.h"
#include "xbase/table_files.h"

namespace xbase {
namespace {

[[noreturn]] void InUse(const std::string& path, const std::string& how) {
  throw Error(ErrorKind::InUse, "Die Datei " + path + " " + how + ".", EBUSY);
}

[[noreturn]] void Refused(const std::string& path, const std::string& what, int error) {
  throw Error(ErrorKind::Io,
              "Die Datei " + path + " " + what + " (" + platform::SystemErrorText(error) + ").",
              error);
}

// Checks one file of the set and answers the open that keeps its range lock.
platform::File ClaimFile(const std::string& path) {
  int error = 0;
  if (!platform::CanReplaceFile(path, &error)) {
    if (error == EBUSY) InUse(path, "ist in einem anderen Programm geöffnet");
    Refused(path, "kann nicht ersetzt werden", error);
  }
  platform::File held;
  if (!held.Open(path, platform::OpenMode::ReadWrite)) {
    if (held.error() == EBUSY) InUse(path, "ist in einem anderen Programm exklusiv geöffnet");
    if (held.error() == EACCES || held.error() == EPERM || held.error() == EROFS) {
      Refused(path, "ist schreibgeschützt", held.error());
    }
    Refused(path, "kann nicht geöffnet werden", held.error());
  }
  switch (held.LockAllRanges()) {
    case platform::LockResult::Locked:
      break;
    case platform::LockResult::Busy:
      InUse(path, "ist von einem anderen Programm gesperrt (Satz- oder Dateisperre)");
    case platform::LockResult::Failed:
      Refused(path, "kann nicht auf Sperren geprüft werden", held.error());
  }
  // The whole-file lock our own component and xBase engines take: tested on an open of its
  // own, which goes at once, so that our component can take it when it opens the table.
  platform::File probe;
  if (!probe.Open(path, platform::OpenMode::ReadOnly)) {
    Refused(path, "kann nicht geöffnet werden", probe.error());
  }
  switch (probe.Lock(true)) {
    case platform::LockResult::Locked:
      break;
    case platform::LockResult::Busy:
      InUse(path, "wird von einem anderen Programm verwendet");
    case platform::LockResult::Failed:
      Refused(path, "kann nicht gesperrt werden", probe.error());
  }
  return held;
}

}  // namespace

TableClaim TableClaim::Take(const std::string& folder, const std::string& file) {
  TableClaim claim;
  const TableFiles files = TableFiles::Locate(folder, file);
  for (FileKind kind : kAllFileKinds) {
    const std::string& path = files.Path(kind);
    if (!platform::RegularFileExists(path)) continue;
    platform::File held = ClaimFile(path);
    if (platform::File::kKeepsRangeLock) claim.held_.push_back(std::move(held));
  }
  // Held now: a replacement that a crash left is ours to finish (or another program's, which
  // Recover names as in use).
  Replacement::Recover(files);
  return claim;
}

}  // namespace xbase
