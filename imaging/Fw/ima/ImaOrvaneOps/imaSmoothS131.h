// The noise filter's light smoothing of a contiguous width x height plane
// of non-negative values, in place: along every row and then along every
// column, (x[i - 1] + 3 x[i] + x[i + 1]) / 5, rounding down, positions
// outside the plane taking the nearest edge position.
#pragma once

#include <cstdint>
#include <vector>

template <class T>
void imaSmoothS131(T *plane, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return;
  const auto w = static_cast<std::ptrdiff_t>(width), h = static_cast<std::ptrdiff_t>(height);
  std::vector<std::int32_t> line(static_cast<std::size_t>(w > h ? w : h) + 2);
  const auto pass = [&](T *first, std::ptrdiff_t count, std::ptrdiff_t step) {
    for (std::ptrdiff_t i = 0; i < count; ++i) line[static_cast<std::size_t>(i + 1)] = first[i * step];
    line[0] = line[1];
    line[static_cast<std::size_t>(count + 1)] = line[static_cast<std::size_t>(count)];
    for (std::ptrdiff_t i = 0; i < count; ++i) {
      const auto at = static_cast<std::size_t>(i + 1);
      first[i * step] = static_cast<T>((line[at - 1] + 3 * line[at] + line[at + 1]) / 5);
    }
  };
  for (std::ptrdiff_t y = 0; y < h; ++y) pass(plane + y * w, w, 1);
  for (std::ptrdiff_t x = 0; x < w; ++x) pass(plane + x, h, w);
}
