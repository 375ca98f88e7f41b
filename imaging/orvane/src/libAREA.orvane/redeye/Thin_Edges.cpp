#include "IrisEdgeMap.h"

namespace Thin_EdgesFile {
struct Step {
  std::int32_t dr, dc;
};

// The step across the edge for a direction folded into 0..314.
Step stepAcross(std::int32_t folded) {
  if (folded <= 38) return {1, 0};
  if (folded <= 117) return {1, -1};
  if (folded <= 195) return {0, 1};
  if (folded <= 274) return {1, 1};
  return {1, 0};
}
}  // namespace Thin_EdgesFile

// Only directions change and every test reads magnitudes, so the sweep
// order does not matter.
void Thin_Edges(IemTPlane<std::int16_t> &directions, const IemTPlane<std::int16_t> &magnitudes, std::int32_t w) {
  const std::int32_t rows = directions.getRows();
  const std::int32_t columns = directions.getCols();
  if (magnitudes.getRows() != rows || magnitudes.getCols() != columns) return;
  for (std::int32_t r = w; r < rows - w; ++r) {
    std::int16_t *d = directions.getRow(r);
    for (std::int32_t c = w; c < columns - w; ++c) {
      if (d[c] < 0) continue;
      const std::int32_t folded = d[c] > 314 ? d[c] - 314 : d[c];
      const Thin_EdgesFile::Step step = Thin_EdgesFile::stepAcross(folded);
      const std::int16_t centre = magnitudes.getRow(r)[c];
      for (std::int32_t k = -w; k <= w; ++k)
        if (magnitudes.getRow(r + k * step.dr)[c + k * step.dc] > centre) d[c] = -1;
    }
  }
}
