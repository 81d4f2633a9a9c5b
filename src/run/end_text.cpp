#include "run/end_text.h"

#include "run/display_text.h"

std::string CloseButtonText(const std::string& end_text, bool red) {
  std::string text = DisplayText(end_text);
  if (red) {
    const std::string dash = " – ";
    for (size_t at = text.find(dash); at != std::string::npos; at = text.find(dash, at + 1)) {
      text.replace(at, dash.size(), "\n");
    }
  }
  return text + (red ? "\n" : " ") + kCloseText;
}
