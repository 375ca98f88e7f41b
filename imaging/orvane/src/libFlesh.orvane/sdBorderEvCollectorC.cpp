/*
 * Counts each region's boundary pixels near the frame's sides and divides by an outline length
 * taken from the contact matrix.
 */
#include "sdBorderEvCollectorC.h"

#include <vector>

#include "sdEvidenceMath.h"
#include "sdRegionContactMatrix.h"

sdBorderEvCollectorC::sdBorderEvCollectorC(const IemTPlane<short> &regions, std::int32_t w) : sdEvCollector(regions) {
  const std::int32_t rows = regions.getRows(), cols = regions.getCols();
  // Boundary pixels of each region in the four strips, a corner pixel
  // counted once per strip it lies in.
  std::vector<std::int32_t> border(static_cast<std::size_t>(numRegions) + 1, 0);
  for (std::int32_t i = 0; i < rows; ++i) {
    const short *row = regions.getRow(i);
    for (std::int32_t j = 0; j < cols; ++j) {
      const short q = row[j];
      if (q < 1) continue;
      // The frame edge tests come first, so the neighbour reads after them never leave the plane.
      const bool boundary = i == 0 || j == 0 || i == rows - 1 || j == cols - 1 || row[j - 1] != q ||
                            row[j + 1] != q || regions.getRow(i - 1)[j] != q || regions.getRow(i + 1)[j] != q;
      if (!boundary) continue;
      std::int32_t &b = border[static_cast<std::size_t>(q)];
      // Each comparison adds 0 or 1: with w = 1, in a frame larger than one pixel each way, pixel
      // (0, 0) adds 2.
      b += (j < w) + (i < w) + (j >= cols - w) + (i >= rows - w);
    }
  }
  const sdRegionContactMatrix contacts(regions, numRegions);
  for (std::int32_t r = 1; r <= numRegions; ++r) {
    double perimeter = 0.0;
    // The sum starts at k = 0, so contacts with entry 0 count towards the outline as well as those
    // with numbered regions.
    for (std::int32_t k = 0; k <= numRegions; ++k) perimeter += contacts.at(r, k);
    // A number without pixels has no outline.
    const float u = perimeter > 0.0
                        ? static_cast<float>(sdLinearRamp(border[static_cast<std::size_t>(r)] / perimeter, 0.0, 0.5))
                        : 0.0f;
    setPair(r, "BorderC", 1.0 - u, u);
  }
}
