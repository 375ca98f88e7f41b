#include "OrvDraTtcCurve.h"

float OrvDraTtcCurve::valueAt(float u) const {
  const std::int32_t n = nPoints < 1 ? 1 : (nPoints > kMaxPoints ? kMaxPoints : nPoints);
  if (u < x[0]) return y[0];
  if (u > x[n - 1]) return y[n - 1];
  for (std::int32_t j = 1; j < n; ++j)
    if (x[j - 1] <= u && u <= x[j]) return y[j - 1] + (u - x[j - 1]) * slope[j - 1];
  // One point, or a position no segment holds (not a number).
  return y[n - 1];
}
