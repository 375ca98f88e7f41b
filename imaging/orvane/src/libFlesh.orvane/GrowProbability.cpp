/*
 * Spreads positive mask values into clear pixels in one raster pass over a copy, using a flat
 * array of plane 0 as the likelihoods. Since each accepted pixel is written back at once, a value
 * can travel far to the right and down, but only by about half a window up or left.
 */
#include "GrowProbability.h"

#include <vector>

#include "IemError.h"

IemTPlane<short> GrowProbability(const IemTPlane<short> &mask, const IemImage &likelihood, std::int32_t window,
                                 double fraction) {
  const IemPlane &plane = likelihood.getPlane(0);
  const std::int32_t rows = mask.getRows(), cols = mask.getCols();
  if (plane.getRows() != rows || plane.getCols() != cols)
    throw IemError(IemErrDimensionMismatch, "GrowProbability", "sdSkinDetection", __LINE__);
  std::vector<double> v(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) v[static_cast<std::size_t>(i) * cols + j] = plane.getValue(i, j);
  IemTPlane<short> grown = mask.clone();
  // With fraction 0.5, h is 127 and spread about 205.5: a pixel of 130 beside a source of 255
  // passes, as 130 >= 127 and 125 <= 205.5.
  const std::int32_t h = static_cast<std::int32_t>(fraction * 255);
  const double spread = h * 1.6181229773462784;
  const std::int32_t r = window / 2;
  // Staying r pixels off the border keeps the window inside the plane; the border keeps its mask
  // values.
  for (std::int32_t i = r; i < rows - r; ++i)
    for (std::int32_t j = r; j < cols - r; ++j) {
      if (grown.getRow(i)[j] != 0) continue;
      short g = 0;
      std::int32_t sourceRow = i, sourceCol = j;
      for (std::int32_t a = i - r; a <= i + r; ++a)
        for (std::int32_t b = j - r; b <= j + r; ++b)
          if (grown.getRow(a)[b] > g) {
            g = grown.getRow(a)[b];
            sourceRow = a;
            sourceCol = b;
          }
      if (g <= 0) continue;
      const double here = v[static_cast<std::size_t>(i) * cols + j];
      const double difference = here - v[static_cast<std::size_t>(sourceRow) * cols + sourceCol];
      if (here >= h && (difference < 0 ? -difference : difference) <= spread) grown.getRow(i)[j] = g;
    }
  return grown;
}
