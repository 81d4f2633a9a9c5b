/*
 * Words an errno value as a German phrase through a single switch that keeps no state. The number
 * comes in as an argument and errno itself is not read, so a caller can save it before later calls
 * change it. The phrases end without a full stop, so that they fit inside a longer message.
 */
#include "platform/system_error.h"

#include <cerrno>

namespace platform {

std::string SystemErrorText(int errno_value) {
  switch (errno_value) {
    case ENOSPC:
      return "kein Speicherplatz mehr auf dem Datenträger";
#if defined(EDQUOT) && EDQUOT != ENOSPC
    // Two case labels of equal value do not compile, hence the guard for systems where both names
    // share a number.
    case EDQUOT:
      return "der zugeteilte Speicherplatz ist aufgebraucht";
#endif
    case EACCES:
      return "Zugriff verweigert";
    case EPERM:
      return "keine Berechtigung für diesen Vorgang";
    case ENOENT:
      return "Datei oder Ordner nicht gefunden";
    case EROFS:
      return "der Datenträger ist schreibgeschützt";
    case EBUSY:
      return "die Datei ist belegt";
#if EWOULDBLOCK != EAGAIN
    // Where the two numbers differ, this label falls through to the text for EAGAIN; where they
    // are equal, as on Linux, it has to go.
    case EWOULDBLOCK:
#endif
    case EAGAIN:
      return "die Datei ist von einem anderen Programm gesperrt";
    case EEXIST:
      return "die Datei existiert bereits";
    case EISDIR:
      return "ist ein Ordner, keine Datei";
    case ENOTDIR:
      return "ein Teil des Pfades ist kein Ordner";
    case ENOTEMPTY:
      return "der Ordner ist nicht leer";
    case EMFILE:
    case ENFILE:
      return "zu viele geöffnete Dateien";
    case EIO:
      return "Ein-/Ausgabefehler des Datenträgers";
    case EXDEV:
      return "Verschieben zwischen verschiedenen Datenträgern nicht möglich";
    case ENAMETOOLONG:
      return "der Dateiname ist zu lang";
    case EFBIG:
      return "die Datei ist zu groß";
    case EINVAL:
      return "ungültiger Aufruf";
    case ENOMEM:
      return "nicht genügend Arbeitsspeicher";
    case ELOOP:
      return "zu viele symbolische Verknüpfungen im Pfad";
    case ETXTBSY:
      return "die Datei wird gerade ausgeführt";
    case ENODEV:
    case ENXIO:
      return "das Gerät ist nicht vorhanden";
#ifdef ESTALE  // not on Windows
    case ESTALE:
      return "die Netzwerkverbindung zur Datei ist verloren";
#endif
    case ETIMEDOUT:
      return "Zeitüberschreitung beim Zugriff";
    case EINTR:
      return "der Vorgang wurde unterbrochen";
    case EBADF:
      return "die Datei ist nicht geöffnet";
    default:
      // Codes that ErrnoFromWindows could not translate end here as well: Windows code 50 arrives
      // as 1000050.
      return "Systemfehler " + std::to_string(errno_value);
  }
}

}  // namespace platform
