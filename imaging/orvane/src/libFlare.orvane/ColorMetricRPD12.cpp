/*
 * Converts between 12-bit codes and exposures on a purely logarithmic scale, 670 codes a decade.
 */
#include "ColorMetricRPD12.h"

#include <cmath>

ColorMetricRPD12::ColorMetricRPD12()
    : ColorMetric("RPD12", 75.0, 12.0, 14.1, 16.0, 4095, 4096, 1618.0, 0.0, 0.0, 0.67) {}

double ColorMetricRPD12::toExposure(std::int32_t codeValue) const {
  return 0.18 * std::pow(10.0, (codeValue - referenceCodeValue()) / (1000.0 * contrast()));
}

std::int32_t ColorMetricRPD12::toCodeValue(double exposure) const {
  if (exposure <= 0.0) return 0;
  // Not held to 0 … 4095: exposure 0.00018 gives about 1618 - 2010 = -392.
  return truncated(referenceCodeValue() + 1000.0 * contrast() * std::log10(exposure / 0.18));
}
