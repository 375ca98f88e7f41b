/*
 * Converts between 12-bit codes and exposures from 0 to 1 with a 1.8 power curve and a linear
 * foot. Both directions scale by b, the encoded height of the maximum exposure, which is 1 here.
 */
#include "ColorMetricROMM12.h"

#include <cmath>

namespace color_metric_romm12 {

// Exposures up to 2^-9 are encoded linearly, 16 times steeper.
const double kRommLinearTop = std::pow(2.0, -9.0);

}  // namespace color_metric_romm12

using namespace color_metric_romm12;

ColorMetricROMM12::ColorMetricROMM12()
    : ColorMetric("ROMM12", 138.0, 13.5, 16.25, 1.0, 4095, 4096, 1275.0, 1.8, 0.01, 1.0) {}

double ColorMetricROMM12::toExposure(std::int32_t codeValue) const {
  const double b = std::pow(maxExposure(), 1.0 / gamma());
  const double u = codeValue * b / maxCodeValue();
  if (u < 0.0) return 0.0;
  // The foot ends at u = 2^-5, because 2^-9 to the power 1/1.8 equals 2^-9 * 16, so the pieces
  // meet there; 4095 / 32 = 127.97 makes code 127 the last linear one.
  if (u <= std::pow(kRommLinearTop, 1.0 / gamma())) return u / 16.0;
  if (u > b) return maxExposure();
  return std::pow(u, gamma());
}

std::int32_t ColorMetricROMM12::toCodeValue(double exposure) const {
  const double b = std::pow(maxExposure(), 1.0 / gamma());
  if (exposure < 0.0) return 0;
  if (exposure <= kRommLinearTop) return truncated(maxCodeValue() / b * exposure * 16.0 + 0.499);
  if (exposure > maxExposure()) return maxCodeValue();
  return truncated(maxCodeValue() / b * std::pow(exposure, 1.0 / gamma()) + 0.499);
}
