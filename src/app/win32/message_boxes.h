// Meldung and Abfrage as modal warning boxes of the system, and the error box of a failure
// that ended a run. The boxes' buttons say "Ja", "Nein" and "OK" whatever the language of the
// system: the system names them in its own language, so they are renamed as the box opens.
#pragma once

#include "platform/dialogs.h"

namespace win32 {

class MessageBoxes : public platform::Dialogs {
 public:
  void Meldung(const std::string& caption, const std::string& text) override;
  // Yes is the default button; the answer is 6 for Yes and 7 for No.
  int Abfrage(const std::string& caption, const std::string& text) override;
  // No is the default button.
  int AskDefaultNo(const std::string& caption, const std::string& text) override;
  void ShowException(const std::string& message) override;
};

}  // namespace win32
