/*
 * Divides dB by dA once NaN and zero divisors are settled: 2 and 6 give 3.
 */
#include "RE_Distance_Ratio.h"

#include <cmath>
#include <limits>

double RE_Distance_Ratio(double dA, double dB) {
  if (std::isnan(dA) || std::isnan(dB)) return 0.0;
  if (dA == 0.0) return dB == 0.0 ? 1.0 : std::numeric_limits<double>::max();
  return dB / dA;
}
