/*
 * Builds the start question from a fixed list of lines, with the path of the protocol file
 * inserted into one of them, and joins them into a single string.
 */
#include "run/start_question.h"

#include <iterator>

#include "platform/fs.h"

std::string StartQuestionText(const std::string& edPath) {
  const std::string lines[] = {
      "Das Update führt folgende Schritte aus:",
      "1. Update des Programms (falls im Update-Vz vorhanden)",
      "2. Wenn gewünscht (Autosicherung) oder (Autorücksicherung) vor dem Update",
      "3. Aktualisierung der Datenbankstrukturen für die neueste Version",
      "",
      "Zur Ausführung dieses Programmteils MUSS sichergestellt sein das:",
      "1. eine Datensicherung durchgeführt wurde",
      "2. im Netzwerk kein anderer Zugriff auf die Daten hat.",
      "",
      "Die vorgenommenen Änderungen werden in der Datei " + edPath + platform::kSeparator +
          "struprot.txt protokolliert.",
      "Sollte es während dem Update ein Problem geben,",
      "führen Sie das Update AUF KEINEN FALL SOFORT NOCH EINMAL AUS",
      "",
      "Wollen Sie das Update jetzt starten?",
  };
  std::string text;
  for (size_t i = 0; i < std::size(lines); ++i) {
    // The break goes before each line but the first, so fourteen lines get thirteen breaks and the
    // text does not end in one; the empty strings become blank lines.
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}
