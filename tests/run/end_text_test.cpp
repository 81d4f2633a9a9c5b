// The close button's text at a run's end, as both window front ends show it.
#include "run/end_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EndTextTest, TheCloseButtonSaysWhatEndedAndAsksForTheClick) {
  struct Case {
    std::string end_text;
    bool red;
    std::string shown;
  } cases[] = {
      {"Programmupdate beendet.", false, "Programmupdate beendet. Hier klicken um zu schließen."},
      // An end with problems: what ended, what was left behind, the request, one line each.
      {"Programmupdate mit Fehlern beendet – 123 Dateien wurden nicht aktualisiert, siehe "
       "struprot.txt",
       true,
       "Programmupdate mit Fehlern beendet\n123 Dateien wurden nicht aktualisiert, siehe "
       "struprot.txt\nHier klicken um zu schließen."},
      // What was left behind, too long for one line: broken once, at the comma that leaves the
      // shorter longest line.
      {"Programmupdate mit Fehlern beendet – 1 Datei wurde nicht aktualisiert, 4 Werte wurden "
       "nicht vollständig übernommen, siehe struprot.txt",
       true,
       "Programmupdate mit Fehlern beendet\n1 Datei wurde nicht aktualisiert,\n4 Werte wurden "
       "nicht vollständig übernommen, siehe struprot.txt\nHier klicken um zu schließen."},
      {"Programmupdate mit Fehlern beendet – 2 Dateien und 1 Ordner wurden nicht aktualisiert, 12 "
       "Werte wurden nicht vollständig übernommen, 3 Dateien wurden repariert, siehe struprot.txt",
       true,
       "Programmupdate mit Fehlern beendet\n2 Dateien und 1 Ordner wurden nicht aktualisiert,\n12 "
       "Werte wurden nicht vollständig übernommen, 3 Dateien wurden repariert, siehe "
       "struprot.txt\nHier klicken um zu schließen."},
      // Eighty characters (umlauts count once) stay on their line; a long line without a comma
      // stays as it is.
      {"A – " + std::string(74, 'x') + ", ä, ö", true,
       "A\n" + std::string(74, 'x') + ", ä, ö\nHier klicken um zu schließen."},
      {"A – " + std::string(100, 'x'), true,
       "A\n" + std::string(100, 'x') + "\nHier klicken um zu schließen."},
      // Every dash breaks the line; a dash without its blanks is part of a word.
      {"A – B – C-D", true, "A\nB\nC-D\nHier klicken um zu schließen."},
      // A red end without a dash still puts the request on its own line.
      {kFailureEndText, true,
       "Programmupdate durch einen Fehler abgebrochen, siehe struprot.txt.\nHier klicken um zu "
       "schließen."},
      // A dash in a clean end stays where it is.
      {"Rücksicherung beendet – 2 Dateien", false,
       "Rücksicherung beendet – 2 Dateien Hier klicken um zu schließen."},
      // A table's name from a table is Windows-1252: shown as UTF-8.
      {"Tabelle \xE4nderung", false, "Tabelle änderung Hier klicken um zu schließen."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CloseButtonText(c.end_text, c.red), c.shown) << c.end_text;
  }
}

}  // namespace
