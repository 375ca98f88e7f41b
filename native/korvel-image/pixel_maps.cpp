/*
 * Plane kernels and a byte decoder. The two plane kernels hand rows to the pool: a task may read
 * neighbouring or shifted source rows but writes only the row it was given, so an output must not
 * share memory with the source. The decoder is a plain serial loop.
 */
#include "pixel_maps.h"

#include <cmath>

namespace korvel {

// The incoming contents of lo and hi take part, so they must hold starting values; the source's
// own sample at the position is not read. With lo = hi = 5 and neighbours 3, NaN and 9, the result
// is lo 3, hi 9.
void neighbour_min_max(ArrayView2<const float> source, ArrayView2<float> lo, ArrayView2<float> hi) {
  KORVEL_CHECK(lo.rows == source.rows && lo.columns == source.columns);
  KORVEL_CHECK(hi.rows == source.rows && hi.columns == source.columns);
  const std::size_t rows = source.rows;
  const std::size_t columns = source.columns;
  if (source.empty()) return;
  parallel_rows(rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < columns; ++x) {
      // fmin and fmax return the number when one side is NaN.
      float low = lo.at(y, x);
      float high = hi.at(y, x);
      auto take = [&](float v) {
        low = std::fmin(low, v);
        high = std::fmax(high, v);
      };
      if (x > 0) take(source.at(y, x - 1));
      if (x + 1 < columns) take(source.at(y, x + 1));
      if (y > 0) take(source.at(y - 1, x));
      if (y + 1 < rows) take(source.at(y + 1, x));
      lo.at(y, x) = low;
      hi.at(y, x) = high;
    }
  });
}

void add_shifted_plane(ArrayView2<float> accumulator, ArrayView2<const float> source, std::ptrdiff_t dy,
                       std::ptrdiff_t dx, float weight) {
  const auto source_rows = static_cast<std::ptrdiff_t>(source.rows);
  const auto source_columns = static_cast<std::ptrdiff_t>(source.columns);
  if (accumulator.empty()) return;
  parallel_rows(accumulator.rows, [&](std::size_t y) {
    const std::ptrdiff_t sy = static_cast<std::ptrdiff_t>(y) + dy;
    // Ends only this row's task; the other rows still run.
    if (sy < 0 || sy >= source_rows) return;  // zero padding: nothing to add
    for (std::size_t x = 0; x < accumulator.columns; ++x) {
      const std::ptrdiff_t sx = static_cast<std::ptrdiff_t>(x) + dx;
      if (sx < 0 || sx >= source_columns) continue;
      accumulator.at(y, x) += weight * source.at(static_cast<std::size_t>(sy), static_cast<std::size_t>(sx));
    }
  });
}

std::vector<float> u16_bytes_to_unit_floats(std::span<const std::uint8_t> bytes, std::size_t chunk) {
  // Keeps the read of p[1] inside its chunk and the division below away from zero.
  KORVEL_CHECK(chunk >= 2);
  std::vector<float> out(bytes.size() / chunk);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t *p = bytes.data() + i * chunk;
    // Bytes 0x34, 0x12 give 0x1234 = 4660, which becomes about 0.0711.
    const auto value = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    out[i] = static_cast<float>(value) / 65535.0f;
  }
  return out;
}

}  // namespace korvel
