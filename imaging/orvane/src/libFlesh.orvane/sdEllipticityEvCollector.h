// "Ellipticity": how well each region fills the ellipse of its second moments
// (1 when it fills it exactly). The measure of region r goes to entry r of
// the output array, which must hold n + 1 entries.
#pragma once

#include <cstdint>

#include "IemTPlane.h"
#include "sdEvCollector.h"

class sdEllipticityEvCollector : public sdEvCollector {
 public:
  sdEllipticityEvCollector(const IemTPlane<short> &regions, float *ellipticity);
  ~sdEllipticityEvCollector() override = default;
};
