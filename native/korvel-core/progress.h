// Progress reports to the application's callback.
#pragma once

#include <string_view>

#include "korvel_invert.h"

namespace korvel {

// A progress callback together with the stage of the call it reports for:
// a stage fraction f reaches the callback as offset + scale × f.
class Progress {
 public:
  Progress() = default;
  explicit Progress(ProgressCallback callback) : callback_(callback) {}

  // Sends the step text (as a new result string the receiver owns; a text
  // holding a NUL byte goes as "") and the mapped fraction. Does nothing
  // without a callback. May be called from several threads at once.
  void report(std::string_view step, double fraction) const;

  // The same callback for a sub-stage that covers [offset, offset + scale] of
  // this one's range.
  Progress stage(double offset, double scale) const;

  bool present() const { return callback_ != nullptr; }

 private:
  ProgressCallback callback_ = nullptr;
  double offset_ = 0.0;
  double scale_ = 1.0;
};

// Reports with the fraction rounded to three decimals, rint(f × 1000) / 1000.
void report_progress(const Progress &progress, std::string_view step, double fraction);

double round_fraction(double fraction);

}  // namespace korvel
