// The 12-bit gamma-1.8 metric, linear below 2^-9 of exposure.
#pragma once

#include "ColorMetric.h"

class ColorMetricROMM12 : public ColorMetric {
 public:
  ColorMetricROMM12();
  std::int32_t toCodeValue(double exposure) const override;
  double toExposure(std::int32_t codeValue) const override;
};
