#include "app/console/console_progress_view.h"

#include <charconv>
#include <utility>

#include "run/display_text.h"
#include "run/path_text.h"

namespace {

// The counters arrive as the text of the window's fields; an empty or odd text counts 0.
uint64_t Number(const std::string& text) {
  uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string ElapsedText(std::chrono::milliseconds elapsed) {
  const int64_t ms = elapsed.count() < 0 ? 0 : elapsed.count();
  if (ms < 59950) {
    const int64_t tenths = (ms + 50) / 100;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " s";
  }
  const int64_t seconds = (ms + 500) / 1000;
  const int64_t rest = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest) +
         " min";
}

ConsoleProgressView::ConsoleProgressView(Terminal& terminal, Clock clock)
    : terminal_(terminal), clock_(std::move(clock)) {}

std::chrono::milliseconds ConsoleProgressView::SteadyClock() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void ConsoleProgressView::TextChanged(Field field, const std::string& text) {
  switch (field) {
    case Field::edDatei:
      if (text == datei_) return;
      EndTable();
      StartTable(text);
      break;
    case Field::edRecNo:
      recno_ = text;
      // Cleared when the table's records are done; the count stays for the end line.
      if (!text.empty()) done_ = Number(text);
      break;
    case Field::edCount:
      count_ = text;
      if (!text.empty()) total_ = Number(text);
      break;
  }
}

void ConsoleProgressView::BarChanged(Bar bar, int /*min*/, int max, int position) {
  if (bar != Bar::GesPBar) return;
  tables_ = max;
  tables_done_ = position;
}

void ConsoleProgressView::ProcessMessages() {
  if (datei_.empty()) return;
  const std::chrono::milliseconds now = clock_();
  if (terminal_.is_terminal()) {
    if (now - last_shown_ < kTerminalInterval) return;
    terminal_.Status(StatusText());
    last_shown_ = now;
    return;
  }
  // In a pipe only a moving count is worth a line, and the last record is left to the end line.
  if (count_.empty() || recno_.empty() || total_ == 0 || done_ >= total_ || done_ == done_shown_ ||
      now - started_ < kPipeQuiet) {
    return;
  }
  const uint64_t tenth = done_ * 10 / total_;
  if (tenth <= tenth_shown_ && now - last_shown_ < kPipeInterval) return;
  terminal_.Line(StatusText());
  done_shown_ = done_;
  tenth_shown_ = tenth;
  last_shown_ = now;
}

void ConsoleProgressView::RunFinished(const std::string& end_text, bool /*with_problems*/) {
  EndTable();
  datei_.clear();
  terminal_.Line(DisplayText(end_text));
}

void ConsoleProgressView::Report(const std::string& line) {
  terminal_.Line("  " + DisplayText(line));
}

void ConsoleProgressView::StartTable(const std::string& name) {
  datei_ = name;
  recno_.clear();
  count_.clear();
  done_ = total_ = done_shown_ = tenth_shown_ = 0;
  label_ = StatusText();
  started_ = last_shown_ = clock_();
  // A new table starts a new line; the old one keeps its last state.
  if (terminal_.is_terminal()) {
    terminal_.Status(label_);
  } else {
    terminal_.Line(label_);
  }
}

void ConsoleProgressView::EndTable() {
  if (done_ > 0) {
    const std::string end = label_ + ": " + std::to_string(done_) +
                            (done_ == 1 ? " Datensatz, " : " Datensätze, ") +
                            ElapsedText(clock_() - started_);
    if (terminal_.is_terminal()) {
      terminal_.Status(end);
    } else {
      terminal_.Line(end);
    }
    done_ = 0;
  }
  terminal_.EndStatus();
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
