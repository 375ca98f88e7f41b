/*
 * Maps a stage's fraction onto the whole call's range before passing it to the callback.
 */
#include "progress.h"

#include <cmath>

#include "c_strings.h"

namespace korvel {

void Progress::report(std::string_view step, double fraction) const {
  if (callback_ == nullptr) return;
  if (step.find('\0') != std::string_view::npos) step = {};
  char *text = new_result_string(step);
  callback_(text, offset_ + scale_ * fraction);
}

Progress Progress::stage(double offset, double scale) const {
  Progress sub = *this;
  // Stages compose: stage(0.5, 0.4) and then stage(0.5, 0.5) give offset 0.7 and scale 0.2, so
  // fraction 1 arrives as 0.9.
  sub.offset_ = offset_ + scale_ * offset;
  sub.scale_ = scale_ * scale;
  return sub;
}

double round_fraction(double fraction) { return std::rint(fraction * 1000.0) / 1000.0; }

void report_progress(const Progress &progress, std::string_view step, double fraction) {
  progress.report(step, round_fraction(fraction));
}

}  // namespace korvel
