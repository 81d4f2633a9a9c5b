// The two message boxes through which every part of the run talks to the user.
// The Qt front end shows modal warning boxes, the console front end prints to the terminal,
// tests use RecordingDialogs (recording_dialogs.h).
#pragma once

#include <string>

namespace platform {

// Answer codes of a Yes/No box, as the platform reports them.
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A modal box with one OK button and the warning icon; returns when the user closed it.
  virtual void Meldung(const std::string& caption, const std::string& text) = 0;
  // A modal box with Yes (default) and No and the warning icon; returns kIdYes or kIdNo.
  virtual int Abfrage(const std::string& caption, const std::string& text) = 0;
  // As Abfrage, with No as the default answer: for questions where Yes risks data (going on
  // without a complete backup). Front ends whose Abfrage already defaults to No need not
  // override it.
  virtual int AskDefaultNo(const std::string& caption, const std::string& text) {
    return Abfrage(caption, text);
  }
  // The platform's report of a failure that nothing else caught (it ended a run): a modal
  // error box in the window, a line on the error output of the console. Unless a front end
  // shows it otherwise, it is a Meldung with the program's name as caption.
  virtual void ShowException(const std::string& message) { Meldung("VLUp", message); }
};

}  // namespace platform
