#include <algorithm>
#include <cmath>

#include "BBAS.h"

namespace bbas_make_noise_sigma_table {

// Knots are not checked to lie on the code scale: indexes are held to the
// table instead.
inline std::int32_t clampedIndex(double value) {
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), -1.0, static_cast<double>(BBAS::kCodeValues)));
}

}  // namespace bbas_make_noise_sigma_table

void BBAS::makeNoiseSigmaTable(std::vector<double> &table, const std::vector<double> &means,
                               const std::vector<double> &sigmas, std::int32_t count) const {
  using bbas_make_noise_sigma_table::clampedIndex;
  const double floor = parameters.minNoiseTableValue;
  table.assign(kCodeValues, 0.0);
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    const double x0 = means[static_cast<std::size_t>(i)], x1 = means[static_cast<std::size_t>(i + 1)];
    const double y0 = sigmas[static_cast<std::size_t>(i)], y1 = sigmas[static_cast<std::size_t>(i + 1)];
    const std::int32_t first = std::max(clampedIndex(x0 + 0.5), 0), end = std::min(clampedIndex(x1), kCodeValues);
    for (std::int32_t j = first; j < end; ++j)
      table[static_cast<std::size_t>(j)] = std::max(y0 + (j - x0) * (y1 - y0) / (x1 - x0), floor);
  }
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
