// A progress bar of the progress window (DatPBar, GesPBar): range, position and step, with
// every change forwarded to the ProgressView.
#pragma once

#include "platform/progress_view.h"

class ProgressBar {
 public:
  ProgressBar(platform::ProgressView& view, platform::ProgressView::Bar which)
      : view_(view), which_(which) {}

  int Max() const { return max_; }
  int Position() const { return position_; }

  void SetMin(int v) {
    min_ = v;
    Changed();
  }
  void SetMax(int v) {
    max_ = v;
    Changed();
  }
  void SetStep(int v) { step_ = v; }
  void SetPosition(int v) {
    position_ = v;
    Changed();
  }
  // Advances the position by the step; like the platform's bar it stops at the maximum.
  void StepIt() {
    position_ += step_;
    if (position_ > max_) position_ = max_;
    Changed();
  }

 private:
  void Changed() { view_.BarChanged(which_, min_, max_, position_); }

  platform::ProgressView& view_;
  platform::ProgressView::Bar which_;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int step_ = 1;
};
