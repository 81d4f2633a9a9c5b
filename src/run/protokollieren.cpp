// The engine's two ways of telling what happened: message boxes (through the main window)
// and lines of the protocol struprot.txt. Every message shown is also recorded.
#include <cstdio>

#include "run/fortschritt.h"

void TFortschritt::Meldung(const std::string& cCaption, const std::string& cText) {
  Protokolliere("Meldung \"" + cCaption + "\": " + cText);
  Updateform.Meldung(cCaption, cText);
}

void TFortschritt::Protokolliere(const std::string& text) {
  if (protokoll.Line(text)) return;
  // A missing protocol must not stop the update, but the user has to know it is missing.
  const std::string failure = protokoll.TakeFailure();
  if (failure.empty()) return;
  std::fprintf(stderr, "%s\n", failure.c_str());
  Updateform.Meldung("Update", failure);
}
