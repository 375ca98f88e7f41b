// "ComplexShape": whether each region's ellipticity (read from the array the
// ellipticity collector filled) is far from a ragged shape.
#pragma once

#include <cstdint>

#include "IemTPlane.h"
#include "sdEvCollector.h"

class sdComplexShapeEvCollector : public sdEvCollector {
 public:
  sdComplexShapeEvCollector(const IemTPlane<short> &regions, const float *ellipticity);
  ~sdComplexShapeEvCollector() override = default;
};
