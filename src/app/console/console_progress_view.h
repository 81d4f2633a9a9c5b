// The progress window on the terminal: one line per table (the table's name, its place in
// the list, and while its records are copied "N Datensätze von M").
//
// On a terminal the line is rewritten in place, a few times a second at most. Into a pipe or
// a file (a scheduled run, a CI log) a line would be written per redraw, so there the count
// gets a line of its own only at every tenth of the table or after ten seconds without one,
// and only once the table has taken a second (a small table needs no progress report).
// A table whose records were copied ends with its count and the time it took.
//
// The run calls ProcessMessages at most every 30 ms and sets the counter no more often, so
// nothing here runs per record; the clock is read once per ProcessMessages and per table.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "app/console/terminal.h"
#include "platform/progress_view.h"

class ConsoleProgressView : public platform::ProgressView {
 public:
  // Time since some fixed point; a test hands in its own clock and moves it.
  using Clock = std::function<std::chrono::milliseconds()>;

  explicit ConsoleProgressView(Terminal& terminal, Clock clock = SteadyClock);

  void TextChanged(Field field, const std::string& text) override;
  void BarChanged(Bar bar, int min, int max, int position) override;
  // Shows the record count when it is due (see above).
  void ProcessMessages() override;
  void RunFinished(const std::string& end_text, bool with_problems) override;
  void Report(const std::string& line) override;

  static std::chrono::milliseconds SteadyClock();

  // How often the line is rewritten on a terminal, and the longest silence in a pipe.
  static constexpr std::chrono::milliseconds kTerminalInterval{250};
  static constexpr std::chrono::milliseconds kPipeInterval{10000};
  static constexpr std::chrono::milliseconds kPipeQuiet{1000};

 private:
  std::string StatusText() const;
  void StartTable(const std::string& name);
  // Ends the line of the current table; with the count and the time when records were copied.
  void EndTable();

  Terminal& terminal_;
  Clock clock_;
  std::string datei_, recno_, count_;
  int tables_done_ = 0;
  int tables_ = 0;

  // The current table: the start of its line ("[1/134] ARTIKEL.DBF", as it began), when it
  // began, the records copied so far and how many there are.
  std::string label_;
  std::chrono::milliseconds started_{0};
  std::chrono::milliseconds last_shown_{0};
  uint64_t done_ = 0;
  uint64_t total_ = 0;
  uint64_t done_shown_ = 0;   // the count the last line showed
  uint64_t tenth_shown_ = 0;  // in a pipe: the tenth of the table the last line reached
};

// "4,2 s" below a minute, "2:05 min" above.
std::string ElapsedText(std::chrono::milliseconds elapsed);
