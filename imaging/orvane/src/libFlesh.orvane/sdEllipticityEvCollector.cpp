/*
 * Compares each region's pixel count with the area of an ellipse derived from its second moments,
 * and stores the raw ratio before shaping it into evidence.
 */
#include "sdEllipticityEvCollector.h"

#include "SbaMath.h"
#include "sdEvidenceMath.h"
#include "sdRegionMoments.h"

sdEllipticityEvCollector::sdEllipticityEvCollector(const IemTPlane<short> &regions, float *ellipticity)
    : sdEvCollector(regions) {
  const sdRegionMoments moments(regions, numRegions);
  for (std::int32_t r = 1; r <= numRegions; ++r) {
    const sdRegionMoments::Moments &m = moments.of(r);
    // A radicand that rounding pushes below 0 (a straight diagonal line)
    // is an ellipse of no area.
    const double radicand = m.srr * m.scc - m.src * m.src;
    const double area = 12.5663706 * SbaMath::sqrt(radicand > 0.0 ? radicand : 0.0);
    const double n = m.count;
    double e = 0.0;
    // Smaller over larger keeps the ratio within 0 .. 1: 50 pixels against area 100 give 0.5, as
    // do 100 against 50. Area 0 gives 0.
    if (m.count > 0) e = n < area ? n / area : area / n;
    ellipticity[r] = static_cast<float>(e);
    const double p = sdLinearRamp(sdLogistic(e, 20.0, 0.618), 0.05, 1.0);
    setPair(r, "Ellipticity", p, 1.0 - p);
  }
}
