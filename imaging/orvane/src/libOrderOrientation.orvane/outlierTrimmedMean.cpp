/*
 * Blends the plain mean with the mean that leaves out the largest value; n must be greater than 2.
 */
#include "outlierTrimmedMean.h"

float outlierTrimmedMean(float mean, float max, float min, int n) {
  float d = max - min;
  // Equal values would otherwise divide by zero.
  if (d == 0.0f) d = 1.0f;
  // For 0, 0, 0 and 8 the mean is 2 and s is 4 / 8 * 4 / 2 = 1, so w is 1 and the result is 0.
  const float s = (max + min - 2.0f * mean) / d * static_cast<float>(n) / static_cast<float>(n - 2);
  if (!(s > 0.2f)) return mean;
  const float w = (s - 0.2f) * 1.25f;
  return ((mean * static_cast<float>(n) - max) / static_cast<float>(n - 1)) * w + mean * (1.0f - w);
}
