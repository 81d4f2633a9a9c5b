/*
 * Classifies a caught exception by its dynamic type, then the engine's error kind, and last the
 * system error number. The message texts and the yes/no tests share that cast, so an exception of
 * another type yields no cause and counts as neither in use nor damaged.
 */
#include "run/failure_cause.h"

#include <cerrno>

#include "platform/fs.h"
#include "platform/system_error.h"
#include "run/path_text.h"
#include "xbase/error.h"

namespace {

const xbase::Error* EngineError(const std::exception& e) {
  return dynamic_cast<const xbase::Error*>(&e);
}

}  // namespace

bool InUseByAnother(const std::exception& e) {
  const xbase::Error* error = EngineError(e);
  return error != nullptr && error->kind() == xbase::ErrorKind::InUse;
}

bool Damaged(const std::exception& e) {
  const xbase::Error* error = EngineError(e);
  return error != nullptr && error->kind() == xbase::ErrorKind::Corrupt;
}

std::string FailureCause(const std::exception& e, Attempt attempt) {
  const xbase::Error* error = EngineError(e);
  if (error == nullptr) return "";
  // The kind goes before the system number: an InUse error that also carries EACCES is still
  // reported as in use.
  switch (error->kind()) {
    case xbase::ErrorKind::InUse:
      return "DIE DATEI IM ZUGRIFF";
    case xbase::ErrorKind::Corrupt:
      return "DATEI BESCHÄDIGT";
    default:
      break;
  }
  switch (const int number = error->system_error()) {
    case 0:
      return "";
    // Equal case values would not compile, so EDQUOT gets a label only where it differs from
    // ENOSPC.
    case ENOSPC:
#if defined(EDQUOT) && EDQUOT != ENOSPC
    case EDQUOT:
#endif
      return "KEIN SPEICHERPLATZ";
    case EACCES:
    case EPERM:
      return attempt == Attempt::Write ? "KEINE SCHREIBBERECHTIGUNG" : "ZUGRIFF VERWEIGERT";
    case EROFS:
      return "DATENTRÄGER SCHREIBGESCHÜTZT";
    default:
      return UpperCase(platform::SystemErrorText(number));
  }
}

std::string WithFailureCause(const std::string& failure, const std::exception& e, Attempt attempt) {
  const std::string cause = FailureCause(e, attempt);
  if (!cause.empty()) return failure + ", " + cause;
  const std::string what = e.what();
  return what.empty() ? failure : failure + "\r\n" + what;
}

bool FolderWideFailure(const std::exception& e, const std::string& folder) {
  // Tested before the type of `e`, so a vanished folder counts even for an exception from outside
  // the engine.
  if (!platform::DirectoryExists(folder)) return true;
  const auto* error = dynamic_cast<const xbase::Error*>(&e);
  if (error == nullptr) return false;
  const int code = error->system_error();
#if defined(EDQUOT)
  if (code == EDQUOT) return true;
#endif
  return code == ENOSPC || code == EROFS;
}
