/*
 * Measures position and spread per region in two passes, then divides the sums by the pixel
 * counts; regions without pixels keep zeros.
 */
#include "sdRegionMoments.h"

#include "sdEvCollector.h"

sdRegionMoments::sdRegionMoments(const IemTPlane<short> &regions, std::int32_t n)
    : moments(static_cast<std::size_t>(n) + 1) {
  std::vector<double> rowSum(moments.size(), 0.0), colSum(moments.size(), 0.0);
  sdEvCollector::forEachRegionPixel(regions, n, [&](std::int32_t r, std::int32_t i, std::int32_t j) {
    ++moments[static_cast<std::size_t>(r)].count;
    rowSum[static_cast<std::size_t>(r)] += i;
    colSum[static_cast<std::size_t>(r)] += j;
  });
  for (std::size_t r = 1; r < moments.size(); ++r) {
    Moments &m = moments[r];
    if (m.count == 0) continue;
    m.meanRow = static_cast<float>(rowSum[r] / m.count);
    m.meanCol = static_cast<float>(colSum[r] / m.count);
  }
  // Deviations need the finished centroids, hence the second pass. Pixels at columns 0, 1 and 2 of
  // one row have meanCol 1 and end with scc = 2 / 3 and srr = 0.
  sdEvCollector::forEachRegionPixel(regions, n, [&](std::int32_t r, std::int32_t i, std::int32_t j) {
    Moments &m = moments[static_cast<std::size_t>(r)];
    const double di = i - static_cast<double>(m.meanRow);
    const double dj = j - static_cast<double>(m.meanCol);
    m.srr += di * di;
    m.scc += dj * dj;
    m.src += di * dj;
  });
  for (std::size_t r = 1; r < moments.size(); ++r) {
    Moments &m = moments[r];
    if (m.count == 0) continue;
    m.srr /= m.count;
    m.scc /= m.count;
    m.src /= m.count;
  }
}
