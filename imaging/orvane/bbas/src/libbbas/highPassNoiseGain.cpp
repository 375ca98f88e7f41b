/*
 * Combines the sum of the squared taps with the centre tap.
 */
#include "highPassNoiseGain.h"

#include <cmath>

double highPassNoiseGain(const IemKernelPlane &kernel) {
  const std::int32_t n = kernel.getRows() * kernel.getCols();
  const float *taps = kernel.getData();
  double squares = 0.0;
  for (std::int32_t i = 0; i < n; ++i) squares += static_cast<double>(taps[i]) * taps[i];
  const double centre = taps[(n - 1) / 2];
  // A single tap of 1 gives sqrt(1 + 1 - 2) = 0.
  return std::sqrt(squares * squares + 1.0 - 2.0 * centre * centre);
}
