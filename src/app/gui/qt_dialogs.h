// Meldung and Abfrage as modal warning boxes, and the error box of a failure that ended a run.
#pragma once

#include "platform/dialogs.h"

class QtDialogs : public platform::Dialogs {
 public:
  void Meldung(const std::string& caption, const std::string& text) override;
  // Yes is the default button; the answer is 6 for Yes and 7 for No.
  int Abfrage(const std::string& caption, const std::string& text) override;
  // No is the default button.
  int AskDefaultNo(const std::string& caption, const std::string& text) override;
  void ShowException(const std::string& message) override;
};
