/*
 * Stateless shaping helpers that turn a raw measurement into a weight from 0 to 1.
 */
#include "sdEvidenceMath.h"

#include "SbaMath.h"

double sdLinearRamp(double x, double lo, double hi) {
  const double t = (x - lo) / (hi - lo);
  if (t < 0.0) return 0.0;
  if (t > 1.0) return 1.0;
  return t;
}

double sdLogistic(double x, double slope, double centre) { return 1.0 / (1.0 + SbaMath::exp(slope * (centre - x))); }
