/*
 * Turns each ellipticity into a yes or no pair; the array must be filled for entries 1 .. n
 * beforehand.
 */
#include "sdComplexShapeEvCollector.h"

#include "sdEvidenceMath.h"

sdComplexShapeEvCollector::sdComplexShapeEvCollector(const IemTPlane<short> &regions, const float *ellipticity)
    : sdEvCollector(regions) {
  for (std::int32_t r = 1; r <= numRegions; ++r) {
    const double d = sdLogistic(ellipticity[r], 20.0, 0.618) >= 0.05 ? 1.0 : 0.0;
    setPair(r, "ComplexShape", d, 1.0 - d);
  }
}
