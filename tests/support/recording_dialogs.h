// Dialogs for tests and scripted runs: every box shown is kept in order, and Abfrage takes
// its answers from a script (No when the script is used up).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform {

class RecordingDialogs : public Dialogs {
 public:
  struct Shown {
    enum class Kind { Meldung, Abfrage } kind;
    std::string caption;
    std::string text;
  };

  void ScriptAnswer(int answer) { answers_.push_back(answer); }

  void Meldung(const std::string& caption, const std::string& text) override {
    shown.push_back({Shown::Kind::Meldung, caption, text});
  }
  int Abfrage(const std::string& caption, const std::string& text) override {
    shown.push_back({Shown::Kind::Abfrage, caption, text});
    if (answers_.empty()) return kIdNo;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  std::vector<Shown> shown;

 private:
  std::deque<int> answers_;
};

}  // namespace platform
