#include "EdgeValleyThreshold.h"

#include "IemKernelPlane.h"
#include "MajorityFilter.h"
#include "applyPixelFunctor1.h"

namespace edge_valley_threshold {

constexpr std::int32_t kBins = 64;

std::int32_t edgeCut(std::int32_t v) { return v < 400 ? 0 : 255; }
std::int32_t absolute(std::int32_t v) { return v < 0 ? -v : v; }

// Sum of the absolute horizontal and vertical gradients, saturated to 16
// bits.
IemTPlane<short> edgeStrength(const IemTPlane<short> &likelihood) {
  static const double kHorizontal[9] = {1, 0, -1, 2, 0, -2, 1, 0, -1};
  static const double kVertical[9] = {1, 2, 1, 0, 0, 0, -1, -2, -1};
  const IemTPlane<short> gx = applyPixelFunctor1(convolve(likelihood, IemKernelPlane(3, 3, kHorizontal)), absolute);
  const IemTPlane<short> gy = applyPixelFunctor1(convolve(likelihood, IemKernelPlane(3, 3, kVertical)), absolute);
  IemTPlane<short> sum(likelihood.getRows(), likelihood.getCols());
  for (std::int32_t i = 0; i < sum.getRows(); ++i)
    for (std::int32_t j = 0; j < sum.getCols(); ++j) {
      const std::int32_t s = gx.getRow(i)[j] + gy.getRow(i)[j];
      sum.getRow(i)[j] = static_cast<short>(s > 32767 ? 32767 : s);
    }
  return sum;
}

bool inEdgeSet(const IemTPlane<unsigned char> &edges, std::int32_t i, std::int32_t j, bool advanced) {
  if (!advanced) return edges.getRow(i)[j] != 0;
  const std::int32_t rows = edges.getRows(), cols = edges.getCols();
  if (i == 0 || j == 0 || i == rows - 1 || j == cols - 1) return true;
  for (std::int32_t a = i - 1; a <= i + 1; ++a)
    for (std::int32_t b = j - 1; b <= j + 1; ++b)
      if (edges.getRow(a)[b] != 0) return true;
  return false;
}

// The first valley after a peak of the smoothed histogram, or 64.
std::int32_t valleyAfterPeak(const double *f) {
  bool peakSeen = false;
  for (std::int32_t m = 2; m <= 61; ++m) {
    const double n[4] = {f[m - 2], f[m - 1], f[m + 1], f[m + 2]};
    bool atLeast = true, greater = false, atMost = true, smaller = false;
    for (const double v : n) {
      atLeast = atLeast && f[m] >= v;
      greater = greater || f[m] > v;
      atMost = atMost && f[m] <= v;
      smaller = smaller || f[m] < v;
    }
    if (atLeast && greater)
      peakSeen = true;
    else if (atMost && smaller && peakSeen)
      return m;
  }
  return kBins;
}

// A valley whose far side rises by at most a tenth (or that is no valley)
// moves to where the histogram's curvature turns up.
std::int32_t refined(const double *f, std::int32_t b) {
  double ratio = 0.0;
  if (b < kBins) {
    double highest = f[b];
    for (std::int32_t k = b; k <= 61; ++k)
      if (f[k] > highest) highest = f[k];
    if (highest > 10 && f[b] > 10) ratio = highest / f[b];
  }
  if (ratio > 1.1) return b;
  double d[kBins];
  for (std::int32_t k = 0; k <= 61; ++k) d[k] = f[k] - 2 * f[k + 1] + f[k + 2];
  d[62] = d[63] = d[61];
  for (std::int32_t k = 2; k <= 61; ++k)
    if (d[k - 1] < 20 && d[k + 1] > 20) return k + 2;
  return b;
}

}  // namespace edge_valley_threshold

IemTPlane<unsigned char> EdgeValleyThreshold(const IemTPlane<short> &likelihood, bool advanced,
                                             std::int32_t &threshold) {
  using namespace edge_valley_threshold;
  const std::int32_t rows = likelihood.getRows(), cols = likelihood.getCols();
  IemTPlane<unsigned char> edges(rows, cols);
  applyPixelFunctor1(edgeStrength(likelihood), edges, edgeCut);
  MajorityFilter(edges);

  double histogram[kBins] = {};
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) {
      if (!inEdgeSet(edges, i, j, advanced)) continue;
      // Likelihoods outside 0 .. 255 fall into the end bins.
      std::int32_t bin = likelihood.getRow(i)[j] / 4;
      bin = bin < 0 ? 0 : bin >= kBins ? kBins - 1 : bin;
      histogram[bin] += 1;
    }
  double f[kBins];
  for (std::int32_t k = 0; k < kBins; ++k) {
    double sum = 0;
    std::int32_t count = 0;
    for (std::int32_t q = k - 7; q <= k + 7; ++q)
      if (q >= 0 && q < kBins) {
        sum += histogram[q];
        ++count;
      }
    f[k] = sum / count;
  }
  f[0] = f[1] = 0;

  std::int32_t b = valleyAfterPeak(f);
  if (advanced) b = refined(f, b);
  threshold = 4 * b;
  IemTPlane<unsigned char> skin(rows, cols);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) skin.getRow(i)[j] = likelihood.getRow(i)[j] > threshold ? 255 : 0;
  return skin;
}
