/*
 * Transforms in two passes: first each column, with sums going to the upper half of the rows and
 * differences to the lower, then each row, packing the results into contiguous bands of half
 * width. The band of differences in both directions is not computed.
 */
#include "haarStep2D.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

void haarStep2D(float *values, std::int32_t rows, std::int32_t columns, std::int32_t) {
  if (values == nullptr || rows < 2 || columns < 2) return;
  const std::int32_t halfRows = rows / 2;
  const std::int32_t halfColumns = columns / 2;
  const std::size_t band = static_cast<std::size_t>(halfRows) * static_cast<std::size_t>(halfColumns);
  // Both passes read through a contiguous copy, so that the vertical pass
  // does not stride through memory and the writes may overtake the reads.
  std::unique_ptr<float[]> line(new (std::nothrow) float[static_cast<std::size_t>(std::max(rows, columns)) + 4]);
  std::unique_ptr<float[]> horizontalHigh(new (std::nothrow) float[band]);
  if (!line || !horizontalHigh) return;
  const float k = kHaarFactor;

  for (std::int32_t x = 0; x < columns; ++x) {
    for (std::int32_t y = 0; y < rows; ++y) line[y] = values[static_cast<std::size_t>(y) * columns + x];
    for (std::int32_t j = 0; j < halfRows; ++j) {
      const float a = line[2 * j];
      const float b = line[2 * j + 1];
      // For a = 1 and b = 3 the sum is about 2.83 and the difference about 1.41.
      values[static_cast<std::size_t>(j) * columns + x] = k * (a + b);
      values[static_cast<std::size_t>(halfRows + j) * columns + x] = k * (b - a);
    }
  }

  for (std::int32_t y = 0; y < rows; ++y) {
    std::memcpy(line.get(), values + static_cast<std::size_t>(y) * columns, sizeof(float) * columns);
    if (y < halfRows) {
      // Row y's sums end at (y + 1) * halfColumns, which is not past row y's own end, so no unread
      // row is overwritten.
      float *low = values + static_cast<std::size_t>(y) * halfColumns;
      // Written straight to values + band, row 0 of a 4 x 4 input would overwrite row 1 (index 4
      // on) before it is read, so these wait in a buffer until the end.
      float *high = horizontalHigh.get() + static_cast<std::size_t>(y) * halfColumns;
      for (std::int32_t j = 0; j < halfColumns; ++j) {
        const float a = line[2 * j];
        const float b = line[2 * j + 1];
        low[j] = k * (a + b);
        high[j] = k * (b - a);
      }
    } else {
      float *low = values + 2 * band + static_cast<std::size_t>(y - halfRows) * halfColumns;
      for (std::int32_t j = 0; j < halfColumns; ++j) low[j] = k * (line[2 * j] + line[2 * j + 1]);
    }
  }
  std::memcpy(values + band, horizontalHigh.get(), sizeof(float) * band);
}
