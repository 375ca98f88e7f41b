/*
 * Scans once for the largest second difference; v must be readable from first - 2 to last + 2, and
 * an empty range returns first.
 */
#include "cnaFindKnee.h"

std::int32_t cnaFindKnee(const float *v, std::int32_t first, std::int32_t last) {
  std::int32_t knee = first;
  float best = 0.0f;
  for (std::int32_t i = first; i <= last; ++i) {
    const float d = v[i + 2] + v[i - 2] - 2.0f * v[i];
    if (i == first || d > best) best = d, knee = i;
  }
  return knee;
}
