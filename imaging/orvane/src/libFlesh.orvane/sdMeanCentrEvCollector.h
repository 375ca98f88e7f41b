// "Centrality": the mean of a centre-weighted profile over each region's
// pixels (a tent along the longer side, a quartic along the shorter).
#pragma once

#include <cstdint>

#include "IemTPlane.h"
#include "sdEvCollector.h"

class sdMeanCentrEvCollector : public sdEvCollector {
 public:
  sdMeanCentrEvCollector(const IemTPlane<short> &regions);
  ~sdMeanCentrEvCollector() override = default;
};
