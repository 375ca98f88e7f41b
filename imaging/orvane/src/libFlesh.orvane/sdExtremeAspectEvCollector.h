// "ExtremeAspect": whether each region's aspect (read from the array the
// aspect collector filled) is far from a thin line.
#pragma once

#include <cstdint>

#include "IemTPlane.h"
#include "sdEvCollector.h"

class sdExtremeAspectEvCollector : public sdEvCollector {
 public:
  sdExtremeAspectEvCollector(const IemTPlane<short> &regions, const float *aspect);
  ~sdExtremeAspectEvCollector() override = default;
};
