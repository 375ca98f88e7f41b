#include "AdaptSharpAmosCalculator.h"

#include <cmath>
#include <new>

AdaptSharpAmosCalculator::AdaptSharpAmosCalculator(const ImaPlaneView<std::int16_t> &plane_, std::int32_t window_,
                                                   double slope)
    : plane(plane_), window(window_) {
  if (window < 1 || plane.width < window || plane.height < window) return;
  try {
    ringMin.assign(static_cast<std::size_t>(window), 0);
    ringMax.assign(static_cast<std::size_t>(window), 0);
    table.assign(100, 0.0);
  } catch (const std::bad_alloc &) {
    return;
  }
  const double s = 40.0 / std::trunc(slope);
  double sum = 0;
  for (std::int32_t i = 1; i < 100; ++i) {
    sum += std::exp(-static_cast<double>((i - 50) * (i - 50)) / (2 * s * s));
    table[i] = sum;
  }
  for (std::int32_t i = 1; i < 100; ++i) table[i] /= sum;
  valid = true;
}

void AdaptSharpAmosCalculator::columnExtremes(std::int32_t row, std::int32_t col, std::int32_t slot) {
  std::int16_t low = plane.at(col, row), high = low;
  for (std::int32_t r = row + 1; r < row + window; ++r) {
    const std::int16_t v = plane.at(col, r);
    if (v < low) low = v;
    if (v > high) high = v;
  }
  ringMin[slot] = low;
  ringMax[slot] = high;
}

std::int32_t AdaptSharpAmosCalculator::amos(std::int32_t row, std::int32_t col) {
  if (row == currentRow && col == currentCol + 1) {
    const std::int32_t entering = col + window - 1;
    columnExtremes(row, entering, entering % window);
  } else {
    for (std::int32_t c = col; c < col + window; ++c) columnExtremes(row, c, c % window);
  }
  currentRow = row;
  currentCol = col;
  std::int32_t mn = ringMin[0], mx = ringMax[0];
  for (std::int32_t i = 1; i < window; ++i) {
    if (ringMin[i] < mn) mn = ringMin[i];
    if (ringMax[i] > mx) mx = ringMax[i];
  }
  const std::int32_t half = window / 2;
  const std::int32_t v = plane.at(col + half, row + half);
  if (mx == mn || v == mn) return mn;
  if (v == mx) return mx;
  const std::int32_t range = mx - mn;
  const double pushed = range * table[((v - mn) * 99 + range / 2) / range] + mn + 0.5;
  return static_cast<std::int32_t>(std::trunc(pushed));
}
