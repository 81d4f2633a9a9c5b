#include "app/gui/screen_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The frame the window system draws around the client area (none known before the window
// is first mapped, and none without a window manager).
QMargins Frame(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace

QScreen* ScreenOf(const QWidget& window) {
  if (QScreen* screen = window.screen()) return screen;
  return QGuiApplication::primaryScreen();
}

void CentreOnScreen(QWidget& window, QScreen* screen) {
  if (screen == nullptr) return;
  const QRect free = screen->availableGeometry();
  const QMargins frame = Frame(window);
  const QSize outer = window.size().grownBy(frame);
  // QWidget::move places the frame's top left corner.
  window.move(free.x() + std::max(0, (free.width() - outer.width()) / 2),
              free.y() + std::max(0, (free.height() - outer.height()) / 2));
}

void FitOnScreen(QWidget& window, QScreen* screen) {
  if (screen == nullptr) return;
  const QSize free = screen->availableGeometry().size().shrunkBy(Frame(window));
  const QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint());
  window.resize(wanted.boundedTo(free).expandedTo(window.minimumSize()));
}
