/*
 * Scores each region by its mean likelihood in two passes over the region numbers. The cut depends
 * on the largest mean of the frame, so no region can be scored until all means are known.
 */
#include "sRGBSkinDetectionEvCollector.h"

#include <vector>

#include "IemError.h"
#include "sdEvidenceMath.h"

sRGBSkinDetectionEvCollector::sRGBSkinDetectionEvCollector(const IemTPlane<short> &regions,
                                                           const IemPlane &likelihood, std::int32_t mode_)
    : sdEvCollector(regions), mode(mode_) {
  likelihood.checkValid("sRGBSkinDetectionEvCollector");
  if (likelihood.getRows() != regions.getRows() || likelihood.getCols() != regions.getCols())
    throw IemError(IemErrDimensionMismatch, "sRGBSkinDetectionEvCollector", "sRGBSkinDetectionEvCollector", __LINE__);
  std::vector<double> sum(static_cast<std::size_t>(numRegions) + 1, 0.0);
  std::vector<std::int32_t> count(sum.size(), 0);
  forEachRegionPixel(regions, numRegions, [&](std::int32_t r, std::int32_t i, std::int32_t j) {
    sum[static_cast<std::size_t>(r)] += static_cast<float>(likelihood.getValue(i, j)) / 255.0f;
    ++count[static_cast<std::size_t>(r)];
  });
  std::vector<double> mean(sum.size(), 0.0);
  double largest = 0.0;
  for (std::int32_t r = 1; r <= numRegions; ++r) {
    const std::size_t k = static_cast<std::size_t>(r);
    double m = count[k] == 0 ? 0.0 : sum[k] / count[k];
    // On the 0 .. 255 scale this drops means below about 7.9.
    if (m < 0.031f) m = 0.0;
    mean[k] = m;
    if (m > largest) largest = m;
  }
  // With a largest mean of 0.5 the cut is 0.1, so a region at 0.08 gets 0. When all means are 0
  // the cut is 0 as well, and the regions pass through the logistic instead.
  const float cut = 0.2f * static_cast<float>(largest);
  for (std::int32_t r = 1; r <= numRegions; ++r) {
    const double m = mean[static_cast<std::size_t>(r)];
    const float p = m < cut ? 0.0f : static_cast<float>(sdLogistic(m, 30.0, 0.146));
    setPair(r, "skin", p, 1.0 - p);
  }
}
