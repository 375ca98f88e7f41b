// The 12-bit extended-range metric: logarithmic from 0.001 to the
// maximum exposure, linear below 0.002718.
#pragma once

#include "ColorMetric.h"

class ColorMetricERIMM : public ColorMetric {
 public:
  ColorMetricERIMM();
  std::int32_t toCodeValue(double exposure) const override;
  double toExposure(std::int32_t codeValue) const override;
};
