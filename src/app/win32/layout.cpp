/*
 * Computes the rectangles of both windows as plain numbers, without touching a window. Each
 * measure is given at 96 dots per inch and scaled singly, then added up in pixels. The main window
 * is one column in which only the tree's height varies. The progress window has a layout for the
 * run and a second one for its end, which builds on the first.
 */
#include "app/win32/layout.h"

#include <algorithm>

namespace win32 {

namespace {

// The main window at 96 dots per inch.
constexpr int kBorder = 10;
constexpr int kGap = 6;
constexpr int kSmallGap = 2;
constexpr int kWidth = 720;  // the REORGANISATION check box's caption at 10 points
constexpr int kDriveHeight = 24;
constexpr int kTreePreferred = 220;
constexpr int kTreeMinimum = 90;
constexpr int kLabelHeight = 18;
constexpr int kEditHeight = 22;
constexpr int kCheckHeight = 22;
constexpr int kStartHeight = 56;

// The progress window at 96 dots per inch (as the Qt window).
constexpr int kProgressWidth = 680;
constexpr int kNarrowest = 600;
constexpr int kProgressHeight = 217;
constexpr int kMargin = 8;
constexpr int kNoticeTop = 98;
constexpr int kStatusHeight = 22;
constexpr int kButtonHeight = 48;
constexpr int kRedButtonHeight = 66;
constexpr int kRestoreWidth = 220;
constexpr int kRestoreHeight = 28;

// The main window with a tree of `tree` pixels (already scaled).
MainLayout Stack(int width, int tree, int dpi) {
  const auto s = [dpi](int pixels) { return Scaled(pixels, dpi); };
  const int inner = std::max(0, width - 2 * s(kBorder));
  MainLayout layout;
  int y = s(kBorder);
  const auto next = [&](Box& box, int box_height, int gap_after) {
    box = {s(kBorder), y, inner, box_height};
    y += box_height + gap_after;
  };
  next(layout.drive, s(kDriveHeight), s(kGap));
  next(layout.tree, tree, s(kGap));
  next(layout.path_label, s(kLabelHeight), s(kSmallGap));
  next(layout.path, s(kEditHeight), s(kGap));
  next(layout.all, s(kCheckHeight), s(kSmallGap));
  next(layout.backup_box, s(kCheckHeight), s(kSmallGap));
  next(layout.price_lists, s(kCheckHeight), s(kGap));
  next(layout.backup_label, s(kLabelHeight), s(kSmallGap));
  next(layout.backup_path, s(kEditHeight), s(kGap) + s(kGap));
  next(layout.start, s(kStartHeight), 0);
  return layout;
}

// The client height that everything but the tree takes, borders included.
int FixedHeight(int dpi) {
  // Measured by stacking with a tree of height 0, so the rounding is the same as in the real
  // layout. At 96 dots per inch this gives 280 + 10 = 290.
  return Stack(0, 0, dpi).start.bottom() + Scaled(kBorder, dpi);
}

}  // namespace

int Scaled(int pixels, int dpi) {
  // Adding 48, half of 96, rounds to the nearest pixel: 22 at 120 dots per inch is 27.5 and
  // becomes 28. The wider type keeps the product from overflowing.
  return static_cast<int>((static_cast<long long>(pixels) * dpi + 48) / 96);
}

int MainPreferredWidth(int dpi) {
  return Scaled(kWidth, dpi);
}

int MainPreferredHeight(int dpi) {
  return FixedHeight(dpi) + Scaled(kTreePreferred, dpi);
}

int MainMinimumHeight(int dpi) {
  return FixedHeight(dpi) + Scaled(kTreeMinimum, dpi);
}

MainLayout LayOutMainWindow(int width, int height, int dpi) {
  // At 96 dots per inch a client height of 400 leaves 400 - 290 = 110 for the tree. A height of
  // 350 would leave 60, so the tree takes 90 and the column runs past the lower edge.
  return Stack(width, std::max(Scaled(kTreeMinimum, dpi), height - FixedHeight(dpi)), dpi);
}

ProgressLayout LayOutProgress(int screen_width, int dpi) {
  const auto s = [dpi](int pixels) { return Scaled(pixels, dpi); };
  ProgressLayout layout;
  // At 96 dots per inch a screen 640 wide gives 624, one of 1024 gives 680, and one of 500 still
  // gives 600.
  layout.width = std::clamp(screen_width - 2 * s(kMargin), s(kNarrowest), s(kProgressWidth));
  layout.height = s(kProgressHeight);
  const int inner = layout.width - 2 * s(kMargin);
  layout.table = {s(kMargin), s(8), s(250), s(22)};
  layout.record = {s(266), s(8), s(120), s(22)};
  layout.records_of = {s(394), s(8 + 3), s(110), s(19)};
  // Takes what is left of the top line: 162 pixels at the full width of 680, 82 at 600.
  layout.count = {s(510), s(8), layout.width - s(kMargin) - s(510), s(22)};
  layout.table_bar = {s(kMargin), s(40), inner, s(20)};
  layout.total_bar = {s(kMargin), s(68), inner, s(20)};
  const int status_top = layout.height - s(kStatusHeight) - s(4);
  layout.notice = {s(kMargin), s(kNoticeTop), inner, status_top - s(kNoticeTop) - s(4)};
  layout.status = {s(kMargin), status_top, inner, s(kStatusHeight)};
  return layout;
}

EndLayout LayOutEnd(const ProgressLayout& running, bool red, bool offers_restore, bool keep_report,
                    int dpi) {
  const auto s = [dpi](int pixels) { return Scaled(pixels, dpi); };
  EndLayout layout;
  const int inner = running.width - 2 * s(kMargin);
  // The run's status line moves down, so its old place just under the report is free for the
  // button.
  const int top = keep_report ? running.status.y : s(kNoticeTop);
  layout.close = {s(kMargin), top, inner, s(red ? kRedButtonHeight : kButtonHeight)};
  // At 96 dots per inch without a report, a plain end has the button from 98 to 146, the status
  // line at 152 and a height of 178. With problems and a restore button the height is 230.
  int below = layout.close.bottom() + s(6);
  if (red && offers_restore) {
    layout.restore = {s(kMargin), below, s(kRestoreWidth), s(kRestoreHeight)};
    below = layout.restore.bottom() + s(6);
  }
  layout.status = {s(kMargin), below, inner, s(kStatusHeight)};
  layout.height = layout.status.bottom() + s(4);
  return layout;
}

}  // namespace win32
