/*
 * Builds a table of contacts between regions in one raster pass: a pixel of region q adds 1 to
 * column q for the distinct regions around it. Afterwards the table is read through at().
 */
#include "sdRegionContactMatrix.h"

sdRegionContactMatrix::sdRegionContactMatrix(const IemTPlane<short> &regions, std::int32_t n)
    : size_(n + 1), w(n + 1, n + 1) {
  for (std::int32_t k = 0; k < size_; ++k)
    for (std::int32_t q = 0; q < size_; ++q) w.getRow(k)[q] = 0.0f;
  const std::int32_t rows = regions.getRows(), cols = regions.getCols();
  const auto regionAt = [&](std::int32_t i, std::int32_t j) {
    const std::int32_t r = regions.getRow(i)[j];
    return r < 0 || r > n ? 0 : r;
  };
  static const std::int32_t kSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // right, below, left, above
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) {
      const std::int32_t q = regionAt(i, j);
      std::int32_t seen[4];
      std::int32_t count = 0;
      for (const auto &step : kSteps) {
        const std::int32_t ni = i + step[0], nj = j + step[1];
        std::int32_t k = 0;
        // Sides off the plane count singly in W[q][0] but together once in W[0][q]: a 1 × 1 plane
        // of region 1 gives W[1][0] = 4 and W[0][1] = 1.
        if (ni >= 0 && ni < rows && nj >= 0 && nj < cols)
          k = regionAt(ni, nj);
        else
          w.getRow(q)[0] += 1.0f;
        bool repeated = false;
        for (std::int32_t s = 0; s < count; ++s) repeated = repeated || seen[s] == k;
        if (!repeated) seen[count++] = k;
      }
      for (std::int32_t s = 0; s < count; ++s) w.getRow(seen[s])[q] += 1.0f;
    }
  // Neighbours in a pixel's own region were counted above, so the diagonal is cleared last.
  for (std::int32_t k = 0; k < size_; ++k) w.getRow(k)[k] = 0.0f;
}

float sdRegionContactMatrix::at(std::int32_t k, std::int32_t q) const {
  if (k < 0 || k >= size_ || q < 0 || q >= size_) return 0.0f;
  return w.getRow(k)[q];
}
