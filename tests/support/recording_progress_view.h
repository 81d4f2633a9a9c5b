// A ProgressView for tests: keeps the current state and every text shown, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/progress_view.h"

namespace platform {

class RecordingProgressView : public ProgressView {
 public:
  struct BarState {
    // What State() answers for a bar that has had no BarChanged yet.
    int min = 0, max = 100, position = 0;
  };

  void TextChanged(Field field, const std::string& text) override {
    // The field's number is the array index, so it must be 0 to 2. A later text replaces this one,
    // while history keeps both, even when they are equal.
    texts[static_cast<int>(field)] = text;
    history.push_back({field, text});
  }
  void BarChanged(Bar bar, int min, int max, int position) override {
    // Range and position are replaced together, with no check that the position lies in the range;
    // the bar's number must be 0 or 1.
    bars[static_cast<int>(bar)] = {min, max, position};
  }
  void ProcessMessages() override { ++process_messages_calls; }
  void RunFinished(const std::string& text, bool problems) override {
    // Tells a run that ended with an empty text from one that has not ended.
    finished = true;
    end_text = text;
    with_problems = problems;
  }
  std::string end_text;
  bool with_problems = false;
  void Report(const std::string& line) override { report.push_back(line); }

  const std::string& Text(Field field) const { return texts[static_cast<int>(field)]; }
  const BarState& State(Bar bar) const { return bars[static_cast<int>(bar)]; }

  std::string texts[3];
  BarState bars[2];
  std::vector<std::pair<Field, std::string>> history;
  std::vector<std::string> report;  // lines of a check-only run
  int process_messages_calls = 0;
  bool finished = false;
};

}  // namespace platform
