// The 8-bit sRGB metric: gamma 2.4 with its linear foot, exposures
// capped at 0.9975.
#pragma once

#include "ColorMetric.h"

class ColorMetricSRGB : public ColorMetric {
 public:
  ColorMetricSRGB();
  std::int32_t toCodeValue(double exposure) const override;
  double toExposure(std::int32_t codeValue) const override;
};
