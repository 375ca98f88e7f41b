/*
 * Estimates the spread of a residual histogram while limiting the influence of its tails. Each
 * side of the centre is measured twice, first freely and then within a reach set by its own first
 * sigma. The two clipped sigmas are then blended, with the side towards which the mean leans
 * getting the smaller share.
 */
#include "aneRobustSigma.h"

#include <algorithm>
#include <cmath>

namespace ane_robust_sigma {

// Running sums for one side: the count, the signed distances and the squared distances, all in
// bins.
struct Side {
  double weight;
  double first = 0.0;
  double second = 0.0;
};

// One side from the centre outwards (step +1 or -1), starting from half
// the centre's count; it stops at its second empty bin, at the end of the
// histogram, or past `reach` bins from the centre.
Side measure(const std::int64_t *counts, std::int32_t binCount, std::int32_t step, double reach) {
  const std::int32_t centre = binCount / 2;
  // Both sides take half of the centre bin, so its count is not used twice. The halving is
  // integral: a count of 5 gives 2 to each side.
  Side side{static_cast<double>(counts[centre] / 2)};
  std::int32_t empty = 0;
  for (std::int32_t i = centre + step; i >= 0 && i < binCount; i += step) {
    const double distance = i - centre;
    if (std::fabs(distance) > reach) break;
    // The two empty bins need not be adjacent, because the count is never reset. The first one
    // adds nothing and the walk goes on.
    if (counts[i] == 0 && ++empty == 2) break;
    const double h = static_cast<double>(counts[i]);
    side.weight += h;
    side.first += h * distance;
    side.second += h * distance * distance;
  }
  return side;
}

// The root mean square distance from the centre bin, not from the mean. With no weight the second
// moment is 0 too, so the result is 0 without a division.
double spread(const Side &side) { return side.weight != 0.0 ? std::sqrt(side.second / side.weight) : side.second; }

}  // namespace ane_robust_sigma

double aneRobustSigma(const std::int64_t *counts, std::int32_t binCount, double alpha) {
  using namespace ane_robust_sigma;
  if (counts == nullptr || binCount < 1) return 0.0;
  const double unlimited = static_cast<double>(binCount);
  const Side right = measure(counts, binCount, 1, unlimited), left = measure(counts, binCount, -1, unlimited);
  const double weight = right.weight + left.weight;
  const double mean = weight != 0.0 ? (right.first + left.first) / weight : right.first + left.first;
  const double sigmaRight = spread(right), sigmaLeft = spread(left);
  const double clippedRight = spread(measure(counts, binCount, 1, alpha * sigmaRight));
  const double clippedLeft = spread(measure(counts, binCount, -1, alpha * sigmaLeft));
  if (mean >= 0.0) {
    // A mean of 0 gives f = 0.5, an equal blend. With mean 1 and clippedRight 4, f is 3 / 8, so
    // the left side counts for 5 / 8. The clamp keeps both shares between 0 and 1 when the mean
    // exceeds the clipped sigma.
    const double f = clippedRight <= 0.0 ? 1.0 : std::clamp((clippedRight - mean) / (2.0 * clippedRight), 0.0, 1.0);
    return clippedLeft * (1.0 - f) + clippedRight * f;
  }
  // The mean is negative here, so adding it mirrors the subtraction in the other branch.
  const double f = clippedLeft <= 0.0 ? 1.0 : std::clamp((clippedLeft + mean) / (2.0 * clippedLeft), 0.0, 1.0);
  return clippedRight * (1.0 - f) + clippedLeft * f;
}
