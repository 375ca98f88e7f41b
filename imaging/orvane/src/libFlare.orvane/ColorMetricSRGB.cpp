/*
 * Converts between 8-bit codes and exposures with the sRGB curve, its linear foot raised by a
 * small offset so that code 0 still has an exposure of 0.00015.
 */
#include "ColorMetricSRGB.h"

#include <cmath>

namespace color_metric_srgb {

constexpr double kCap = 0.9975;
constexpr double kLinearSlope = 13.59;
constexpr double kLinearOffset = 0.00015;
constexpr double kSrgbLinearTop = 0.00304;

}  // namespace color_metric_srgb

using namespace color_metric_srgb;

ColorMetricSRGB::ColorMetricSRGB()
    : ColorMetric("SRGB", 137.0, 22.0, 27.25, 1.0, 255, 256, 1275.0, 2.4, 0.01, 1.0) {}

double ColorMetricSRGB::toExposure(std::int32_t codeValue) const {
  const double top = maxCodeValue();
  // Code 10 gives 10 / (255 * 13.59) + 0.00015 = 0.003036, just under the 0.00304 where
  // toCodeValue changes branch, so both directions split at the same place.
  const double exposure = codeValue > 10 ? std::pow((codeValue / top + 0.055) / 1.055, gamma())
                                         : codeValue / (top * kLinearSlope) + kLinearOffset;
  return exposure > kCap ? kCap : exposure;
}

std::int32_t ColorMetricSRGB::toCodeValue(double exposure) const {
  const double top = maxCodeValue();
  // Exposure 0 gives -0.52 + 0.499 = -0.02, which truncates to 0; clearly negative exposures give
  // negative codes.
  if (exposure < kSrgbLinearTop) return truncated(top * (exposure - kLinearOffset) * kLinearSlope + 0.499);
  if (exposure >= kCap) return maxCodeValue();
  return truncated(top * (std::pow(exposure, 1.0 / gamma()) * 1.055 - 0.055) + 0.499);
}
