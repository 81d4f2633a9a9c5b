#include "app/console/console_progress_view.h"

#include "run/display_text.h"
#include "run/path_text.h"

void ConsoleProgressView::TextChanged(Field field, const std::string& text) {
  switch (field) {
    case Field::edDatei:
      if (text == datei_) return;
      datei_ = text;
      recno_.clear();
      count_.clear();
      // A new table starts a new line; the old one keeps its last state.
      terminal_.EndStatus();
      if (terminal_.is_terminal()) {
        terminal_.Status(StatusText());
      } else {
        terminal_.Line(StatusText());
      }
      break;
    case Field::edRecNo:
      recno_ = text;
      break;
    case Field::edCount:
      count_ = text;
      break;
  }
}

void ConsoleProgressView::BarChanged(Bar bar, int /*min*/, int max, int position) {
  if (bar != Bar::GesPBar) return;
  tables_ = max;
  tables_done_ = position;
}

void ConsoleProgressView::ProcessMessages() {
  if (!datei_.empty()) terminal_.Status(StatusText());
}

void ConsoleProgressView::RunFinished(const std::string& end_text, bool /*with_problems*/) {
  if (!datei_.empty()) terminal_.Status(StatusText());
  terminal_.Line(DisplayText(end_text));
}

void ConsoleProgressView::Report(const std::string& line) {
  terminal_.Line("  " + DisplayText(line));
}

std::string ConsoleProgressView::StatusText() const {
  std::string text;
  if (tables_ > 0) {
    // Appended piece by piece: "[" + std::to_string(...) trips a false -Wrestrict of GCC 12
    // in optimised builds.
    text += '[';
    text += std::to_string(tables_done_);
    text += '/';
    text += std::to_string(tables_);
    text += "] ";
  }
  // The window shows its text fields in capitals.
  text += UpperCase(DisplayText(datei_));
  if (!count_.empty()) {
    text += "  " + recno_ + " Datensätze von " + count_;
  }
  return text;
}
