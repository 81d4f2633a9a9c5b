// Meldung and Abfrage on the terminal: a message is printed with its caption and the run goes
// on; a question waits for a line of input, "j" or "ja" meaning Yes, anything else and the end
// of the input meaning No. A failure that ended a run goes to the error output.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "app/console/terminal.h"
#include "platform/dialogs.h"

class ConsoleDialogs : public platform::Dialogs {
 public:
  ConsoleDialogs(Terminal& terminal, std::istream& in, std::ostream& err)
      : terminal_(terminal), in_(in), err_(err) {}

  void Meldung(const std::string& caption, const std::string& text) override;
  int Abfrage(const std::string& caption, const std::string& text) override;
  void ShowException(const std::string& message) override;

 private:
  Terminal& terminal_;
  std::istream& in_;
  std::ostream& err_;
};
