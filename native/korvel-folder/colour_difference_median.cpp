#include "colour_difference_median.h"

#include <algorithm>

#include "wide_loops.h"

namespace korvel {
namespace {

float median3(float a, float b, float c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// Each of the n columns of three values (rows padded by a value each side,
// from index −1) sorted into its low, middle and high.
KORVEL_WIDE_LOOP void sort_columns(const float *__restrict above, const float *__restrict middle,
                                   const float *__restrict below, std::size_t n, float *__restrict low,
                                   float *__restrict mid, float *__restrict high) {
  for (std::size_t i = 0; i < n; ++i) {
    const float a = above[i - 1], b = middle[i - 1], c = below[i - 1];
    const float lo = std::min(a, b), hi = std::max(a, b);
    low[i] = std::min(lo, c);
    high[i] = std::max(hi, c);
    mid[i] = std::max(lo, std::min(hi, c));
  }
}

// The median of nine of each column: the median of the highest low, the
// middle middle and the lowest high of it and its two neighbours.
KORVEL_WIDE_LOOP void medians_of_sorted(const float *__restrict low, const float *__restrict mid,
                                        const float *__restrict high, std::size_t columns, float *__restrict out) {
  for (std::size_t x = 0; x < columns; ++x) {
    const float low0 = low[x], low1 = low[x + 1], low2 = low[x + 2];
    const float high0 = high[x], high1 = high[x + 1], high2 = high[x + 2];
    const float mid0 = mid[x], mid1 = mid[x + 1], mid2 = mid[x + 2];
    const float lows = std::max(std::max(low0, low1), low2), highs = std::min(std::min(high0, high1), high2);
    out[x] = median3(lows, median3(mid0, mid1, mid2), highs);
  }
}

// A row's colour differences: channel `channel` less green, of pixels of
// four samples.
KORVEL_WIDE_LOOP void colour_differences_row(const std::uint16_t (*__restrict in)[4], int channel, std::size_t columns,
                                             float *__restrict out) {
  for (std::size_t x = 0; x < columns; ++x) out[x] = static_cast<float>(in[x][channel]) - static_cast<float>(in[x][1]);
}

// One row of 3 × 3 medians from three rows padded by a value each side
// (index −1 and `columns`): every column of three sorted first, then the
// median of nine is the median of the highest low, the middle middle and
// the lowest high of three neighbouring columns. Minima and maxima are
// exact, so the wide and the narrow loops give the same medians.
void median_row(const float *above, const float *middle, const float *below, float *out, std::size_t columns,
                std::vector<float> &sorted) {
  const std::size_t n = columns + 2;
  sorted.resize(3 * n);
  float *low = sorted.data(), *mid = low + n, *high = mid + n;
  sort_columns(above, middle, below, n, low, mid, high);
  medians_of_sorted(low, mid, high, columns, out);
}

// Rows of `columns` values with a value each side, the pads the row's own
// ends, in the caller's storage.
struct PaddedRows {
  std::size_t columns = 0;
  std::vector<float> &values;
  PaddedRows(std::size_t rows, std::size_t width, std::vector<float> &storage) : columns(width), values(storage) {
    values.resize(rows * (columns + 2));
  }
  float *row(std::size_t k) { return values.data() + k * (columns + 2) + 1; }
  void pad(std::size_t k) {
    float *r = row(k);
    r[-1] = r[0];
    r[columns] = r[columns - 1];
  }
};

}  // namespace

void colour_difference_medians(const std::uint16_t (*image)[4], std::size_t rows, std::size_t columns,
                               std::size_t first, std::size_t last, std::vector<float> &red,
                               std::vector<float> &blue, ColourDifferenceRoom &room) {
  const std::size_t count = last - first;
  red.resize(count * columns);
  blue.resize(count * columns);
  if (count == 0 || columns == 0) return;
  // The differences of rows first − 1 ... last, each outside the image its
  // nearest row's.
  const std::size_t band = count + 2;
  PaddedRows differences(band, columns, room.differences);
  for (int channel : {0, 2}) {
    for (std::size_t k = 0; k < band; ++k) {
      const auto y = static_cast<std::size_t>(
          std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(first + k) - 1, 0, static_cast<std::ptrdiff_t>(rows) - 1));
      colour_differences_row(image + y * columns, channel, columns, differences.row(k));
      differences.pad(k);
    }
    float *out = channel == 0 ? red.data() : blue.data();
    for (std::size_t k = 0; k < count; ++k)
      median_row(differences.row(k), differences.row(k + 1), differences.row(k + 2), out + k * columns, columns, room.sorted);
  }
}

}  // namespace korvel
