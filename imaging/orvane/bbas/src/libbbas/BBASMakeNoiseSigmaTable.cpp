#include <algorithm>
#include <cmath>
#include <vector>

#include "BBAS.h"

namespace bbas_make_noise_sigma_table {

// Knots are not checked to lie on the code scale: indexes are held to the
// table instead.
inline std::int32_t clampedIndex(double value) {
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), -1.0, static_cast<double>(BBAS::kCodeValues)));
}

// A segment starts at its rounded lower knot but the one before it stops
// short of its truncated upper knot, so a knot with a fraction of .5 or more
// leaves the entry between them unwritten. A sigma of 0 there would read as
// no noise at all and sharpen that code value fully; the entry takes the
// straight line between its nearest written neighbours instead (the nearest
// one alone at an end).
inline void fillSkippedEntries(std::vector<double> &table, const std::vector<bool> &written) {
  const auto size = static_cast<std::int32_t>(table.size());
  std::int32_t left = -1;
  for (std::int32_t j = 0; j < size; ++j) {
    if (written[static_cast<std::size_t>(j)]) {
      left = j;
      continue;
    }
    std::int32_t right = j + 1;
    while (right < size && !written[static_cast<std::size_t>(right)]) ++right;
    if (right == size) break;  // beyond the last written entry: the knot fill below owns it
    const double after = table[static_cast<std::size_t>(right)];
    for (; j < right; ++j) {
      if (left < 0) {
        // Only below the first segment: the entry just under it is the one
        // the fill below the first knot copies.
        table[static_cast<std::size_t>(j)] = after;
        continue;
      }
      const double before = table[static_cast<std::size_t>(left)];
      table[static_cast<std::size_t>(j)] = before + (after - before) * (j - left) / (right - left);
    }
    left = right;
  }
}

}  // namespace bbas_make_noise_sigma_table

void BBAS::makeNoiseSigmaTable(std::vector<double> &table, const std::vector<double> &means,
                               const std::vector<double> &sigmas, std::int32_t count) const {
  using bbas_make_noise_sigma_table::clampedIndex;
  using bbas_make_noise_sigma_table::fillSkippedEntries;
  const double floor = parameters.minNoiseTableValue;
  table.assign(kCodeValues, 0.0);
  std::vector<bool> written(kCodeValues, false);
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    const double x0 = means[static_cast<std::size_t>(i)], x1 = means[static_cast<std::size_t>(i + 1)];
    const double y0 = sigmas[static_cast<std::size_t>(i)], y1 = sigmas[static_cast<std::size_t>(i + 1)];
    const std::int32_t first = std::max(clampedIndex(x0 + 0.5), 0), end = std::min(clampedIndex(x1), kCodeValues);
    for (std::int32_t j = first; j < end; ++j) {
      table[static_cast<std::size_t>(j)] = std::max(y0 + (j - x0) * (y1 - y0) / (x1 - x0), floor);
      written[static_cast<std::size_t>(j)] = true;
    }
  }
  fillSkippedEntries(table, written);
  // Below the first knot and above the last the nearest entry holds.
  const std::int32_t low = clampedIndex(means[0]);
  if (low >= 0 && low < kCodeValues) {
    const double below = std::max(table[static_cast<std::size_t>(low)], floor);
    std::fill(table.begin(), table.begin() + low, below);
  }
  const std::int32_t last = clampedIndex(means[static_cast<std::size_t>(count - 1)]);
  if (last < kCodeValues) {
    const std::int32_t source = std::clamp(clampedIndex(means[static_cast<std::size_t>(count - 1)] - 1.0), 0,
                                           kCodeValues - 1);
    const double above = std::max(table[static_cast<std::size_t>(source)], floor);
    std::fill(table.begin() + std::max(last, 0), table.end(), above);
  }
}
