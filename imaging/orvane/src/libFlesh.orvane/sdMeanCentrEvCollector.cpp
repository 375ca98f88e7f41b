/*
 * Scores how near the middle of the plane a region lies. The constructor builds one weight table
 * per axis, multiplies the row and column weights at the region pixels and averages the products
 * per region. The mean and its complement become the evidence pair.
 */
#include "sdMeanCentrEvCollector.h"

#include <vector>

namespace sd_mean_centr {

// 0 at 5 % of the side, 1 in the middle, 0 again at 95 %.
std::vector<float> tent(std::int32_t length) {
  std::vector<float> weights(static_cast<std::size_t>(length));
  for (std::int32_t k = 0; k < length; ++k) {
    // A side of one pixel makes t 0 / 0, a NaN; the comparisons then fail and the weight is 0.
    const double t = static_cast<double>(k) / (length - 1);
    const double d = 0.5 - t;
    weights[static_cast<std::size_t>(k)] =
        static_cast<float>(t > 0.05 && t < 0.95 ? 1.0 - (d < 0 ? -d : d) * 2.2222222222222223 : 0.0);
  }
  return weights;
}

std::vector<float> quartic(std::int32_t length) {
  std::vector<float> weights(static_cast<std::size_t>(length));
  for (std::int32_t k = 0; k < length; ++k) {
    const double u = static_cast<double>(k) / (length - 1) - 0.5;
    const double a = u < 0 ? -u : u;
    // At the cutoff 0.445 the polynomial is down to about 0.002, so the step to 0 is tiny; at 0.25
    // it gives about 0.476.
    weights[static_cast<std::size_t>(k)] = static_cast<float>(a < 0.445 ? u * u * (24.7245 * u * u - 9.9347) + 1.0 : 0.0);
  }
  return weights;
}

}  // namespace sd_mean_centr

sdMeanCentrEvCollector::sdMeanCentrEvCollector(const IemTPlane<short> &regions) : sdEvCollector(regions) {
  const std::int32_t rows = regions.getRows(), cols = regions.getCols();
  // A square plane takes the tent along its rows.
  const bool rowsLonger = rows >= cols;
  const std::vector<float> rowWeights = rowsLonger ? sd_mean_centr::tent(rows) : sd_mean_centr::quartic(rows);
  const std::vector<float> colWeights = rowsLonger ? sd_mean_centr::quartic(cols) : sd_mean_centr::tent(cols);
  std::vector<double> sum(static_cast<std::size_t>(numRegions) + 1, 0.0);
  std::vector<std::int32_t> count(sum.size(), 0);
  forEachRegionPixel(regions, numRegions, [&](std::int32_t r, std::int32_t i, std::int32_t j) {
    sum[static_cast<std::size_t>(r)] +=
        static_cast<double>(rowWeights[static_cast<std::size_t>(i)]) * colWeights[static_cast<std::size_t>(j)];
    ++count[static_cast<std::size_t>(r)];
  });
  for (std::int32_t r = 1; r <= numRegions; ++r) {
    // A region number without pixels gets 0 rather than 0 / 0.
    const double z = count[static_cast<std::size_t>(r)] == 0 ? 0.0 : sum[static_cast<std::size_t>(r)] / count[static_cast<std::size_t>(r)];
    setPair(r, "Centrality", z, 1.0 - z);
  }
}
