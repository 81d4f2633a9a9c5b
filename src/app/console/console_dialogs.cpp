/*
 * Puts the program's messages and questions on the terminal. Each text is first converted for
 * display and split into lines, which then go through the shared Terminal so that an open status
 * line is ended before them. Answers are read from the input stream, and failures are written to
 * the separate error stream.
 */
#include "app/console/console_dialogs.h"

#include <sstream>
#include <vector>

#include "base/letters.h"
#include "run/display_text.h"

namespace {

// The result has at least one element, even for an empty text; the callers rely on this when they
// use lines[0] and lines.back().
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(UnixLineBreaks(DisplayText(text)));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// Blanks around the answer and a carriage return from Windows line ends are dropped and case is
// ignored, so " Ja \r" counts as yes. An empty answer is a no.
bool MeansYes(std::string answer) {
  while (!answer.empty() && (answer.back() == ' ' || answer.back() == '\r')) answer.pop_back();
  while (!answer.empty() && answer.front() == ' ') answer.erase(0, 1);
  answer = base::LowerAscii(answer);
  return answer == "j" || answer == "ja" || answer == "y" || answer == "yes";
}

}  // namespace

void ConsoleDialogs::Meldung(const std::string& caption, const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  terminal_.Line(DisplayText(caption) + ": " + lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) terminal_.Line("  " + lines[i]);
}

int ConsoleDialogs::Abfrage(const std::string& caption, const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  terminal_.Line("");
  terminal_.Line("== " + DisplayText(caption) + " ==");
  // The last line is left out because it becomes the prompt, with the answer typed behind it.
  for (size_t i = 0; i + 1 < lines.size(); ++i) terminal_.Line(lines[i]);
  terminal_.Prompt(lines.back() + " [j/N] ");
  std::string answer;
  // This fails only when nothing at all could be read; a final "j" without a line break is still
  // evaluated as an answer.
  if (!std::getline(in_, answer)) {
    terminal_.Line("");  // the end of the input: the prompt's line is ended here
    return platform::kIdNo;
  }
  return MeansYes(answer) ? platform::kIdYes : platform::kIdNo;
}

void ConsoleDialogs::ShowException(const std::string& message) {
  // The error stream bypasses the Terminal, so the status line has to be ended by hand or the
  // message would be appended to it on a shared screen.
  terminal_.EndStatus();
  for (const std::string& line : Lines(message)) err_ << "Fehler: " << line << '\n';
  err_.flush();
}
