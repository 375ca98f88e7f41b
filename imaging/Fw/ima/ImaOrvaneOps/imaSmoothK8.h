// The noise filter's 3 x 3 smoothing of a contiguous width x height plane,
// in place: the centre weighted 8, each of the eight neighbours 1, the sum
// shifted right by 4; positions outside the plane take the nearest edge
// position. Only the two original rows above the one written are kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

template <class T>
void imaSmoothK8(T *plane, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return;
  const auto w = static_cast<std::size_t>(width);
  // Original rows y - 1, y and y + 1, each with one repeated edge value on
  // either side.
  std::vector<std::int32_t> rows[3] = {std::vector<std::int32_t>(w + 2), std::vector<std::int32_t>(w + 2),
                                       std::vector<std::int32_t>(w + 2)};
  const auto load = [&](std::vector<std::int32_t> &row, std::int32_t y) {
    const T *in = plane + static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; ++x) row[x + 1] = in[x];
    row[0] = row[1];
    row[w + 1] = row[w];
  };
  load(rows[1], 0);
  rows[0] = rows[1];
  for (std::int32_t y = 0; y < height; ++y) {
    load(rows[2], std::min(y + 1, height - 1));
    T *out = plane + static_cast<std::size_t>(y) * w;
    const std::int32_t *a = rows[0].data(), *b = rows[1].data(), *c = rows[2].data();
    for (std::size_t x = 1; x <= w; ++x) {
      const std::int32_t sum = a[x - 1] + a[x] + a[x + 1] + b[x - 1] + 8 * b[x] + b[x + 1] + c[x - 1] + c[x] + c[x + 1];
      out[x - 1] = static_cast<T>(sum >> 4);
    }
    std::swap(rows[0], rows[1]);
    std::swap(rows[1], rows[2]);
  }
}
