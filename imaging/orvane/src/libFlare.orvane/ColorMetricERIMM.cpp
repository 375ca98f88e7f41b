/*
 * Converts between 12-bit codes and exposures up to 316.2 with a logarithmic curve and a linear
 * foot. Both directions derive the same m (height of the foot in decades) and r (height of the
 * whole scale), so a change to one must be made in the other.
 */
#include "ColorMetricERIMM.h"

#include <cmath>

namespace color_metric_erimm {

// The foot of the logarithmic part, and the exposure below which the
// encoding is linear.
const double kLogFloor = std::log10(0.001);
// Here the line through zero meets the logarithmic curve in value and almost in slope.
constexpr double kErimmLinearTop = 0.002718;

}  // namespace color_metric_erimm

using namespace color_metric_erimm;

ColorMetricERIMM::ColorMetricERIMM()
    : ColorMetric("ERIMM12", 82.0, 7.25, 8.75, 316.2, 4095, 4096, 1679.0, 0.0, 0.0, 1.0) {}

double ColorMetricERIMM::toExposure(std::int32_t codeValue) const {
  const double m = std::log10(kErimmLinearTop) - kLogFloor;
  const double r = std::log10(maxExposure()) - kLogFloor;
  const double top = maxCodeValue();
  // With m = 0.434 and r = 5.5 the foot ends at 4095 * 0.434 / 5.5 = 323.3, so code 323 is the
  // last linear one.
  if (codeValue <= top * m / r) return kErimmLinearTop * (codeValue / top) * r / m;
  return std::pow(10.0, codeValue / top * r + kLogFloor);
}

std::int32_t ColorMetricERIMM::toCodeValue(double exposure) const {
  if (exposure <= 0.0) return 0;
  if (exposure > maxExposure()) return maxCodeValue();
  const double m = std::log10(kErimmLinearTop) - kLogFloor;
  const double r = std::log10(maxExposure()) - kLogFloor;
  const double h = exposure <= kErimmLinearTop ? m * exposure / kErimmLinearTop : std::log10(exposure) - kLogFloor;
  // Adding 0.499 before truncation rounds to the nearest code, and a NaN exposure ends as 0 in
  // truncated.
  return truncated(maxCodeValue() * h / r + 0.499);
}
