/*
 * Gathers, in one pass over the pixels, a bit mask of the frame sides each region reaches, then
 * sets the one of six values that the mask selects.
 */
#include "sdBorderEvCollectorA.h"

#include <vector>

sdBorderEvCollectorA::sdBorderEvCollectorA(const IemTPlane<short> &regions, std::int32_t w) : sdEvCollector(regions) {
  // Sides touched (1 left, 2 top, 4 right, 8 bottom) -> state: none, one
  // side, two adjacent, two opposite, three, all four.
  static const std::int32_t kState[16] = {0, 1, 1, 2, 1, 3, 2, 4, 1, 2, 3, 4, 2, 4, 4, 5};
  const std::int32_t rows = regions.getRows(), cols = regions.getCols();
  std::vector<std::int32_t> sides(static_cast<std::size_t>(numRegions) + 1, 0);
  forEachRegionPixel(regions, numRegions, [&](std::int32_t r, std::int32_t i, std::int32_t j) {
    std::int32_t &mask = sides[static_cast<std::size_t>(r)];
    if (j < w) mask |= 1;
    if (i < w) mask |= 2;
    if (j >= cols - w) mask |= 4;
    if (i >= rows - w) mask |= 8;
  });
  for (std::int32_t r = 1; r <= numRegions; ++r) {
    sdSettableEvidence &e = evidence[r];
    e.setName("BorderA");
    e.setType(0);
    e.setNumValues(6);
    // A region in the top left corner has mask 3 and state 2; one reaching left and right has mask
    // 5 and state 3. A number without pixels keeps state 0.
    e.setValue(kState[sides[static_cast<std::size_t>(r)]], 1.0);
  }
}
