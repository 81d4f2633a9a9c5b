// How a message names the cause of a failure: "IM ZUGRIFF" only for a file held by another
// program, the disk and permission causes in words, and the failure's own text otherwise.
#include "run/failure_cause.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "xbase/error.h"

namespace {

using xbase::Error;
using xbase::ErrorKind;

// Runs one exception per row through FailureCause, WithFailureCause, InUseByAnother and Damaged
// and compares the wording. The rows cover engine errors told apart by their kind, I/O errors told
// apart by their errno value, and exceptions that do not come from the engine. Each is rethrown
// and caught as std::exception, so the functions have to recognise the real type behind the base
// reference.
TEST(FailureCause, EachKindOfFailureNamesItsOwnCause) {
  struct Case {
    const char* name;
    // An exception_ptr lets one table hold different exception types without slicing them.
    std::exception_ptr failure;
    // Empty when no fixed wording applies. The message then carries the exception's own text on a
    // new line instead of a cause after a comma, and with no text either it stays as it was passed
    // in.
    const char* cause;
    const char* message;  // WithFailureCause("DATEI KONNTE NICHT ERSTELLT WERDEN", ...)
  } cases[] = {
      {"held by another program",
       std::make_exception_ptr(Error(ErrorKind::InUse, "Die Tabelle a.dbf ist in Benutzung.")),
       "DIE DATEI IM ZUGRIFF", "DATEI KONNTE NICHT ERSTELLT WERDEN, DIE DATEI IM ZUGRIFF"},
      {"full disk",
       std::make_exception_ptr(Error(ErrorKind::Io, "Tabelle a: Schreiben (…).", ENOSPC)),
       "KEIN SPEICHERPLATZ", "DATEI KONNTE NICHT ERSTELLT WERDEN, KEIN SPEICHERPLATZ"},
      {"quota used up", std::make_exception_ptr(Error(ErrorKind::Io, "x", EDQUOT)),
       "KEIN SPEICHERPLATZ", "DATEI KONNTE NICHT ERSTELLT WERDEN, KEIN SPEICHERPLATZ"},
      {"no permission", std::make_exception_ptr(Error(ErrorKind::Io, "x", EACCES)),
       "KEINE SCHREIBBERECHTIGUNG",
       "DATEI KONNTE NICHT ERSTELLT WERDEN, KEINE SCHREIBBERECHTIGUNG"},
      {"operation not permitted", std::make_exception_ptr(Error(ErrorKind::Io, "x", EPERM)),
       "KEINE SCHREIBBERECHTIGUNG",
       "DATEI KONNTE NICHT ERSTELLT WERDEN, KEINE SCHREIBBERECHTIGUNG"},
      {"read-only file system", std::make_exception_ptr(Error(ErrorKind::Io, "x", EROFS)),
       "DATENTRÄGER SCHREIBGESCHÜTZT",
       "DATEI KONNTE NICHT ERSTELLT WERDEN, DATENTRÄGER SCHREIBGESCHÜTZT"},
      {"another system error in capitals", std::make_exception_ptr(Error(ErrorKind::Io, "x", EIO)),
       "EIN-/AUSGABEFEHLER DES DATENTRÄGERS",
       "DATEI KONNTE NICHT ERSTELLT WERDEN, EIN-/AUSGABEFEHLER DES DATENTRÄGERS"},
      {"damaged",
       std::make_exception_ptr(Error(ErrorKind::Corrupt, "Der Kopf der Tabelle ist ungültig.")),
       "DATEI BESCHÄDIGT", "DATEI KONNTE NICHT ERSTELLT WERDEN, DATEI BESCHÄDIGT"},
      {"engine failure without a system error",
       std::make_exception_ptr(Error(ErrorKind::Io, "Tabelle a ist schreibgeschützt.")), "",
       "DATEI KONNTE NICHT ERSTELLT WERDEN\r\nTabelle a ist schreibgeschützt."},
      {"not the engine's",
       std::make_exception_ptr(std::runtime_error("Der Ordner /x konnte nicht angelegt werden.")),
       "", "DATEI KONNTE NICHT ERSTELLT WERDEN\r\nDer Ordner /x konnte nicht angelegt werden."},
      {"nothing to say", std::make_exception_ptr(std::runtime_error("")), "",
       "DATEI KONNTE NICHT ERSTELLT WERDEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      std::rethrow_exception(c.failure);
    } catch (const std::exception& e) {
      EXPECT_EQ(FailureCause(e), c.cause);
      EXPECT_EQ(WithFailureCause("DATEI KONNTE NICHT ERSTELLT WERDEN", e), c.message);
      // For an attempt to open, only the permission wording changes: EACCES and EPERM give
      // "ZUGRIFF VERWEIGERT", while EROFS keeps its own text. The cause is wrapped in std::string
      // because comparing it with a literal directly would compare addresses.
      EXPECT_EQ(FailureCause(e, Attempt::Open), std::string(c.cause) == "KEINE SCHREIBBERECHTIGUNG"
                                                    ? "ZUGRIFF VERWEIGERT"
                                                    : c.cause);
      // Both yes/no answers are derived from the cause column, so every other row also checks that
      // they are false.
      EXPECT_EQ(InUseByAnother(e), std::string(c.cause) == "DIE DATEI IM ZUGRIFF");
      EXPECT_EQ(Damaged(e), std::string(c.cause) == "DATEI BESCHÄDIGT");
    }
  }
}

}  // namespace
