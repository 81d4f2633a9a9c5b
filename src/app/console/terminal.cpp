#include "app/console/terminal.h"

void Terminal::Line(const std::string& text) {
  EndStatus();
  out_ << text << '\n';
  out_.flush();
}

void Terminal::Prompt(const std::string& text) {
  EndStatus();
  out_ << text;
  out_.flush();
}

void Terminal::Status(const std::string& text) {
  if (!is_terminal_) return;
  // Back to the start of the line, the new text, then clear what an older, longer text left.
  out_ << '\r' << text << "\x1b[K";
  out_.flush();
  status_open_ = true;
}

void Terminal::EndStatus() {
  if (!status_open_) return;
  out_ << '\n';
  out_.flush();
  status_open_ = false;
}
