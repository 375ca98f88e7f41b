/*
 * Scans the plane row by row for its smallest value.
 */
#include "planeMinimum.h"

#include <limits>

double planeMinimum(const IemTPlane<float> &plane) {
  // Returned unchanged for an empty plane.
  double smallest = std::numeric_limits<double>::max();
  for (std::int32_t y = 0; y < plane.getRows(); ++y) {
    const float *row = plane.getRow(y);
    for (std::int32_t x = 0; x < plane.getCols(); ++x)
      if (row[x] < smallest) smallest = row[x];
  }
  return smallest;
}
