/*
 * Turns the argument list into a CommandLine, decides between terminal and window, and holds the
 * help text. Parsing is one pass from left to right that fills the start options and flags, and
 * the first error ends it. A second check after the pass refuses options that do not go with a
 * restore. Nothing is printed here: a failure shows only as a non-empty error, and the other
 * fields then keep what was read up to that point.
 */
#include "app/console/command_line.h"

#include <utility>

#include "platform/console.h"

namespace {

constexpr const char* kBackupOption = "--sicherung";

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  bool options_ended = false;
  bool have_path = false;
  // The condition also tests the error, so the first message is the one kept and no argument after
  // it is read.
  for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    const std::string& arg = args[i];
    // After "--" each argument counts as a path, so a folder named "-daten" can be given as "--
    // -daten". A lone "-" and an empty argument are paths too; even the empty one sets have_path,
    // so a second path after it is refused.
    if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
      if (have_path) {
        result.error = "Zu viele Parameter: " + arg + " (nur ein Datenpfad ist möglich).";
      } else {
        result.start.data_path = arg;
        have_path = true;
      }
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--konsole") {
      result.console = true;
    } else if (arg == "--ja") {
      result.start.answer_yes = true;
    } else if (arg == "--reorganisation") {
      result.start.reorganisation = true;
    } else if (arg == "--ohne-sicherung") {
      result.start.without_backup = true;
    } else if (arg == "--glaspreislisten") {
      result.start.price_lists = true;
    } else if (arg == "--pruefen") {
      result.start.check_only = true;
    } else if (arg == "--ruecksicherung") {
      result.start.restore = true;
    } else if (arg == "--help" || arg == "-h") {
      result.help = true;
    } else if (arg == "--version") {
      // Both "--sicherung PFAD" and "--sicherung=PFAD" are accepted. Requiring the "=" in the
      // prefix test keeps a longer word such as "--sicherungen" out of this branch, so it ends as
      // an unknown option.
      result.version = true;
    } else if (arg == kBackupOption || arg.rfind(std::string(kBackupOption) + "=", 0) == 0) {
      std::string folder;
      if (arg == kBackupOption) {
        // The increment consumes the path, so the next round does not read it as the data path.
        // When the option is the last argument, folder stays empty and the check below reports it.
        if (i + 1 < args.size()) folder = args[++i];
      } else {
        // The option has 11 characters, so "--sicherung=/mnt/b" is cut at 12 and leaves "/mnt/b".
        // For "--sicherung=" the cut falls exactly at the end, which substr allows, and gives an
        // empty folder.
        folder = arg.substr(std::string(kBackupOption).size() + 1);
      }
      if (folder.empty()) {
        result.error = "Die Option --sicherung braucht einen Pfad.";
      } else {
        result.start.backup = folder;
      }
    } else {
      result.error = "Unbekannte Option: " + arg;
    }
  }
  // This waits for the end of the loop because the options may come in any order:
  // "--reorganisation --ruecksicherung" must fail just like the reverse.
  if (result.error.empty() && result.start.restore) {
    // A restore changes no structure and makes no backup: these options would mean nothing.
    const std::pair<bool, const char*> conflicts[] = {
        {result.start.reorganisation, "--reorganisation"},
        {result.start.without_backup, "--ohne-sicherung"},
        {result.start.price_lists, "--glaspreislisten"},
    };
    // The message names the first hit in the order of the table, not of the command line: with
    // --glaspreislisten given before --reorganisation it still names --reorganisation.
    for (const auto& [given, option] : conflicts) {
      if (given) {
        result.error = std::string("Die Option --ruecksicherung lässt sich nicht mit ") + option +
                       " verbinden.";
        break;
      }
    }
  }
  return result;
}

bool UseConsole(const CommandLine& command_line, bool window_built) {
  // The display is only queried when there is a real choice, that is, when windows were built in
  // and --konsole was not given.
  if (command_line.console || !window_built) return true;
  return !platform::DisplayAvailable();
}

std::string HelpText() {
  // The raw string begins directly after the parenthesis, so the output has no blank first line.
  // Line breaks and indentation are printed as they stand, and a closing parenthesis followed by a
  // quote inside the text would end it early.
  return R"(Aufruf: vlup [DATENPFAD] [Optionen]

VLUp bringt eine VELDRA-Installation auf den Stand dieser Version: Es kopiert die
Programmdateien aus dem Update-Ordner in die Installation, sichert alle Dateien und
bringt jede Tabelle auf ihre neue Struktur. Vor dem Start wird immer gefragt.

DATENPFAD            der Datenordner der Installation, z. B. /srv/VELDRA/daten; ein
                     relativer Pfad gilt ab dem aktuellen Ordner. Er muss existieren
                     und genügt allein (ohne Ordner StruUp und ohne Alias).
                     Ohne ihn wird die Installation aus dem Ordner StruUp ermittelt,
                     aus dem vlup gestartet wurde, sonst aus dem Alias veldra
                     (Datei $VLUP_ALIAS_FILE oder /etc/veldra/alias.cfg).

Optionen:
  --konsole          im Terminal arbeiten, auch wenn eine Anzeige vorhanden ist
  --ja               die Startfrage mit Ja beantworten (für Skripte)
  --reorganisation   alle Dateien neu aufbereiten (z. B. nach Stromausfall, vor
                     einer Inventur)
  --ohne-sicherung   vor dem Update keine Sicherung aller Dateien anlegen
  --glaspreislisten  danach die Glaspreislisten reorganisieren (mit eigener
                     Startfrage)
  --sicherung PFAD   Ordner der Sicherung (sonst DATENPFAD/sich)
  --pruefen          nur prüfen: melden, was ein Update an den Tabellen ändern
                     würde, und nichts ändern (auch keine Programmdateien kopieren)
  --ruecksicherung   statt eines Updates die Sicherung zurückspielen: jede Tabelle
                     des Datenordners und jedes Mandanten mit eigenem Ordner in der
                     Sicherung (--sicherung PFAD oder DATENPFAD/sich) wird als Ganzes
                     auf den Stand der Sicherung gesetzt; ihre jetzigen Dateien kommen
                     vorher in den Ordner alt. Vorher zeigt vlup, was zurückgesichert
                     würde, und fragt (--ja beantwortet diese Frage nicht). Mit
                     --pruefen wird nur gezeigt, was zurückgesichert würde.
  --help             diese Hilfe zeigen
  --version          die Version zeigen

Ohne Anzeige (weder DISPLAY noch WAYLAND_DISPLAY gesetzt) arbeitet vlup im Terminal.
Dort wird die Startfrage [j/N] mit j (Ja) beantwortet; jede andere Antwort und das
Ende der Eingabe gelten als Nein.

Rückgabewert: 0 Update beendet, 1 Update durch einen Fehler abgebrochen,
2 Aufruf nicht verstanden, 3 kein Update ausgeführt. Für die Rücksicherung ebenso:
0 alles zurückgesichert, 1 Tabellen nicht zurückgesichert oder Abbruch durch einen
Fehler, 3 nichts zurückgesichert (Antwort Nein oder keine Sicherung).
)";
}
