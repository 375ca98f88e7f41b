// The 12-bit printing-density metric: 1000 code values per decade of
// exposure divided by the contrast, grey 0.18 at the reference code value.
#pragma once

#include "ColorMetric.h"

class ColorMetricRPD12 : public ColorMetric {
 public:
  ColorMetricRPD12();
  std::int32_t toCodeValue(double exposure) const override;
  double toExposure(std::int32_t codeValue) const override;
};
