// The output of the console front end. On a terminal one status line is kept open and
// rewritten in place (carriage return); messages and finished lines go below it. On a pipe
// or into a file only whole lines are written.
#pragma once

#include <ostream>
#include <string>

class Terminal {
 public:
  Terminal(std::ostream& out, bool is_terminal) : out_(out), is_terminal_(is_terminal) {}

  bool is_terminal() const { return is_terminal_; }
  // A finished line (an open status line is ended first).
  void Line(const std::string& text);
  // Text that waits for input on the same line.
  void Prompt(const std::string& text);
  // Rewrites the open status line (terminal only; elsewhere nothing happens).
  void Status(const std::string& text);
  // Ends an open status line, keeping what it shows.
  void EndStatus();

 private:
  std::ostream& out_;
  bool is_terminal_;
  bool status_open_ = false;
};
