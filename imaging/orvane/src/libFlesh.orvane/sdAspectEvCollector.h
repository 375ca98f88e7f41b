// "Aspect": the ratio of the minor to the major axis of each region's moment
// ellipse. The measure of region r goes to entry r of the output array, which
// must hold n + 1 entries.
#pragma once

#include <cstdint>

#include "IemTPlane.h"
#include "sdEvCollector.h"

class sdAspectEvCollector : public sdEvCollector {
 public:
  sdAspectEvCollector(const IemTPlane<short> &regions, float *aspect);
  ~sdAspectEvCollector() override = default;
};
