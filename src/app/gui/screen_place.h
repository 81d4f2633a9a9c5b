// Where a window stands on its screen: centred, and no larger than the screen's free area
// (small screens, large scale factors).
#pragma once

class QScreen;
class QWidget;

// The screen that shows `window`, or failing that the primary screen (offscreen, early).
QScreen* ScreenOf(const QWidget& window);

// Moves the top-level `window` so that its frame (title bar included, as far as the window
// system has told it) stands in the middle of the free area of `screen`.
void CentreOnScreen(QWidget& window, QScreen* screen);

// Resizes the top-level `window` to its preferred size, within the free area of `screen`
// less its frame.
void FitOnScreen(QWidget& window, QScreen* screen);
