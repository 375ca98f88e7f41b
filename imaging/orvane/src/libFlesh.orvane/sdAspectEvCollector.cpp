#include "sdAspectEvCollector.h"

#include "SbaMath.h"
#include "sdEvidenceMath.h"
#include "sdRegionMoments.h"

sdAspectEvCollector::sdAspectEvCollector(const IemTPlane<short> &regions, float *aspect) : sdEvCollector(regions) {
  const sdRegionMoments moments(regions, numRegions);
  for (std::int32_t r = 1; r <= numRegions; ++r) {
    const sdRegionMoments::Moments &m = moments.of(r);
    const double diff = m.scc - m.srr;
    const double d = SbaMath::sqrt(diff * diff + 4.0 * m.src * m.src);
    const double minor = m.srr + m.scc - d;
    const double major = m.srr + m.scc + d;
    // A region without extent (one pixel, or none) has no axes: aspect 0,
    // as for a line. Rounding below 0 is a line too.
    double a = 0.0;
    if (major > 0.0) a = SbaMath::sqrt(minor > 0.0 ? minor : 0.0) / SbaMath::sqrt(major);
    aspect[r] = static_cast<float>(a);
    const double p = sdLinearRamp(sdLogistic(a, 20.0, 0.33), 0.05, 1.0);
    setPair(r, "Aspect", p, 1.0 - p);
  }
}
