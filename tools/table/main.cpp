// vlup-table info|dump|check FILE.dbf: looks at one table of the engine without changing it.
// Exit status: 0 done, 1 check found differences, 2 wrong call or the table cannot be opened.
#include <exception>
#include <iostream>
#include <string>

#include "commands.h"
#include "run/collate.h"
#include "xbase/table.h"

namespace {

constexpr const char* kUsage =
    "Aufruf: vlup-table info|dump|check [--bytefolge] DATEI.dbf\n"
    "Zeigt eine Tabelle (DBF mit SMT-Memodatei und NSX-Indexdatei), ohne sie zu ändern.\n"
    "\n"
    "  info    Dateikopf, Felder und Index-Tags als JSON\n"
    "  dump    alle Datensätze als JSON, ein Satz je Zeile (gelöschte mit \"deleted\": true)\n"
    "  check   prüft jeden Tag gegen die Daten: Schlüssel und FOR-Bedingung werden für jeden\n"
    "          Satz neu berechnet und mit den Einträgen verglichen; jede Abweichung wird\n"
    "          gemeldet\n"
    "\n"
    "  --bytefolge  Zeichenschlüssel in reiner Bytefolge vergleichen (Indexdateien anderer\n"
    "               Programme mit Standardeinstellung) statt in der deutschen Sortierung,\n"
    "               mit der das Update seine Indexdateien schreibt\n"
    "  --help       diese Hilfe\n"
    "\n"
    "Rückgabewert: 0 fertig (check: keine Abweichung), 1 check hat Abweichungen gefunden,\n"
    "2 falscher Aufruf oder die Tabelle lässt sich nicht öffnen.\n";

// Errors go to stderr, which keeps them out of JSON redirected from stdout. The returned 2 is
// meant to be passed on as the exit status.
int Fail(const std::string& message) {
  std::cerr << "vlup-table: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command, file;
  bool byte_order = false;
  // Options may stand anywhere, but the command must come before the file. Once a command is set,
  // the same words count as file names: "dump info" dumps a table called info. A file name
  // starting with "-" is refused, though "./-x.dbf" is accepted.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--bytefolge") {
      byte_order = true;
    } else if (command.empty() && (arg == "info" || arg == "dump" || arg == "check")) {
      command = arg;
    } else if (!command.empty() && file.empty() && !arg.empty() && arg[0] != '-') {
      file = arg;
    } else {
      return Fail("unbekannter Parameter „" + arg + "“.\n" + kUsage);
    }
  }
  if (command.empty() || file.empty()) return Fail(std::string("zu wenige Parameter.\n") + kUsage);

  try {
    // Done before the table is opened, so that the German order is in place for any key comparison
    // that follows.
    if (!byte_order) ApplyCollation();
    // Splits the path after the last slash, which stays with the directory: "daten/KUNDEN.dbf"
    // gives "daten/" and "KUNDEN.dbf".
    const size_t slash = file.rfind('/');
    xbase::Environment env;
    env.Deleted = false;  // every record counts, deleted ones too
    xbase::Table table(env);
    table.SetDatabaseName(slash == std::string::npos ? std::string() : file.substr(0, slash + 1));
    table.SetTableName(slash == std::string::npos ? file : file.substr(slash + 1));
    table.SetExclusive(false);
    table.Open();
    int status = 0;
    if (command == "info") {
      status = table_tool::Info(table, file, std::cout);
    } else if (command == "dump") {
      status = table_tool::Dump(table, std::cout);
    } else {
      status = table_tool::Check(table, std::cout);
    }
    table.Close();
    // Only Check answers 1, so the hint never lands in JSON output. It is left out with
    // --bytefolge, where its advice has already been followed.
    if (status == 1 && !byte_order) {
      std::cout << "Hinweis: geprüft in der deutschen Sortierung des Updates; Indexdateien "
                   "anderer Programme mit Standardeinstellung mit --bytefolge prüfen.\n";
    }
    std::cout.flush();
    return status;
  } catch (const std::exception& e) {
    // Flushing first puts records already written ahead of the error message when both streams go
    // to the same place. A failure in the middle of a dump therefore leaves partial output
    // together with status 2.
    std::cout.flush();
    return Fail(e.what());
  }
}
