#include "aneFilterCorrection.h"

#include <cmath>

namespace ane_filter_correction {

constexpr int kKnots = 6;
constexpr double kKnot[kKnots] = {0.06, 0.125, 0.25, 0.5, 1.0, 10.0};
constexpr double kOffset[kKnots] = {0.2, 0.069, 0.035, 0.034, 0.046, 0.064};
constexpr double kGain[kKnots] = {0.326, 0.437, 0.513, 0.574, 0.608, 0.617};
// The knots' logarithms and the reciprocal widths of the segments, as the
// table was tuned with them (three decimals, not exact logarithms).
constexpr double kLog[kKnots - 1] = {-1.222, -0.903, -0.602, -0.301, 0.0};
constexpr double kWidth[kKnots - 1] = {3.137, 3.322, 3.322, 3.322, 1.0};

}  // namespace ane_filter_correction

double aneFilterCorrection(double sigma, double d) {
  using namespace ane_filter_correction;
  if (d <= 0.0) d = 1000.0;
  double offset = 0.212, gain = 0.321;
  if (d >= kKnot[kKnots - 1]) {
    offset = 0.064;
    gain = 0.617;
  } else if (d >= kKnot[0]) {
    int i = kKnots - 2;
    while (i > 0 && d < kKnot[i]) --i;
    const double h = (std::log10(d) - kLog[i]) * kWidth[i];
    offset = kOffset[i] + h * (kOffset[i + 1] - kOffset[i]);
    gain = kGain[i] + h * (kGain[i + 1] - kGain[i]);
  }
  return sigma < offset ? 0.0 : (sigma - offset) / gain;
}
