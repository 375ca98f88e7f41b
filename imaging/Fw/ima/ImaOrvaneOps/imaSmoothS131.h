// The noise filter's light smoothing of a contiguous width x height plane
// of non-negative values, in place: along every row and then along every
// column, (x[i - 1] + 3 x[i] + x[i + 1]) / 5, rounding down, positions
// outside the plane taking the nearest edge position. The column pass runs
// row by row, keeping the original rows it still needs.
#pragma once

#include <cstdint>
#include <vector>

template <class T>
void imaSmoothS131(T *plane, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return;
  const auto w = static_cast<std::size_t>(width);
  std::vector<std::int32_t> line(w + 2);
  for (std::int32_t y = 0; y < height; ++y) {
    T *row = plane + static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; ++x) line[x + 1] = row[x];
    line[0] = line[1];
    line[w + 1] = line[w];
    for (std::size_t x = 0; x < w; ++x) row[x] = static_cast<T>((line[x] + 3 * line[x + 1] + line[x + 2]) / 5);
  }
  // Original rows y - 1 and y; row y + 1 is still unwritten in the plane.
  std::vector<std::int32_t> above(plane, plane + w), here(plane, plane + w);
  for (std::int32_t y = 0; y < height; ++y) {
    T *row = plane + static_cast<std::size_t>(y) * w;
    const T *below = plane + static_cast<std::size_t>(y + 1 < height ? y + 1 : y) * w;
    for (std::size_t x = 0; x < w; ++x) {
      const std::int32_t next = below[x];
      row[x] = static_cast<T>((above[x] + 3 * here[x] + next) / 5);
      above[x] = here[x];
      here[x] = next;
    }
  }
}
