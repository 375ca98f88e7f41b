/*
 * Reduces a region's aspect to a hard 1-or-0 pair.
 */
#include "sdExtremeAspectEvCollector.h"

#include "sdEvidenceMath.h"

sdExtremeAspectEvCollector::sdExtremeAspectEvCollector(const IemTPlane<short> &regions, const float *aspect)
    : sdEvCollector(regions) {
  for (std::int32_t r = 1; r <= numRegions; ++r) {
    // The logistic reaches 0.05 at 0.33 - ln(19) / 20, so an aspect from about 0.183 gives 1.
    const double d = sdLogistic(aspect[r], 20.0, 0.33) >= 0.05 ? 1.0 : 0.0;
    setPair(r, "ExtremeAspect", d, 1.0 - d);
  }
}
