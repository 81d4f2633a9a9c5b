// The progress window on the terminal: one line per table (the table's name, its place in
// the list, and while its records are copied "N Datensätze von M"), rewritten in place on a
// terminal; elsewhere one plain line per table.
#pragma once

#include <string>

#include "app/console/terminal.h"
#include "platform/progress_view.h"

class ConsoleProgressView : public platform::ProgressView {
 public:
  explicit ConsoleProgressView(Terminal& terminal) : terminal_(terminal) {}

  void TextChanged(Field field, const std::string& text) override;
  void BarChanged(Bar bar, int min, int max, int position) override;
  // Redraws the status line; the run calls it often, but never more than a person can see.
  void ProcessMessages() override;
  void RunFinished(const std::string& end_text, bool with_problems) override;
  void Report(const std::string& line) override;

 private:
  std::string StatusText() const;

  Terminal& terminal_;
  std::string datei_, recno_, count_;
  int tables_done_ = 0;
  int tables_ = 0;
};
