// What the progress window shows while a run goes on. The run context owns the display state
// and forwards every change here; the Qt window, the console and tests implement it.
#pragma once

#include <string>

namespace platform {

class ProgressView {
 public:
  enum class Field { edDatei, edRecNo, edCount };
  enum class Bar { DatPBar, GesPBar };

  virtual ~ProgressView() = default;
  // One of the three text fields of the top line changed.
  virtual void TextChanged(Field field, const std::string& text) = 0;
  // A progress bar changed its range or its position.
  virtual void BarChanged(Bar bar, int min, int max, int position) = 0;
  // "Let the platform process pending messages": repaint, keep the window responsive.
  // The engine calls it often; implementations may throttle.
  virtual void ProcessMessages() = 0;
  // The run is over: lower the window, show the close button with `end_text` ("Programmupdate
  // beendet." or the text that says how many tables were not updated, then `with_problems`).
  virtual void RunFinished(const std::string& end_text, bool with_problems) = 0;
  // The run moved to another data folder (the main one, a client's, a branch's); `text` names
  // it for the person watching. Front ends that show no such line need not override it.
  virtual void FolderChanged(const std::string& text) { (void)text; }
  // A step of the run that the top line does not show (a tag being built, a large file being
  // copied); empty when there is none. Front ends that show no such line need not override it.
  virtual void StepChanged(const std::string& text) { (void)text; }
  // One line of the report of a check-only run (what a run would do with a table, and why).
  // Front ends list these lines; by default they are not shown.
  virtual void Report(const std::string& line) { (void)line; }
};

}  // namespace platform
