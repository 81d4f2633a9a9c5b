// The texts of a run's end in the progress window, for every front end with windows: the
// close button's text and the status line's refusal while the run goes on.
#pragma once

#include <string>

// The request on the close button, after what ended.
inline constexpr const char* kCloseText = "Hier klicken um zu schließen.";
// The end of a run that a failure ended (after the failure's own report).
inline constexpr const char* kFailureEndText =
    "Programmupdate durch einen Fehler abgebrochen, siehe "
    "struprot.txt.";
// Why the window cannot be closed yet (a close request during the run).
inline constexpr const char* kRefusalText =
    "Der Lauf muss erst zu Ende gehen; danach kann das "
    "Fenster geschlossen werden.";

// The close button's text for the end `end_text` (as the run reports it, UTF-8 or
// Windows-1252). The end text of a run with problems (`red`) is long (three-figure counts on a
// 600-pixel window): what was left behind and the request to click go on lines of their own
// ("\n"), and a list of what was left behind that is still too long for one line is broken
// once at a comma, so that the button shows all of it; otherwise the request follows on the
// same line.
std::string CloseButtonText(const std::string& end_text, bool red);
