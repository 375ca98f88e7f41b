#include "velmar_noise.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "clamped_index.h"
#include "colour.h"
#include "stats.h"

namespace korvel {

namespace {

constexpr std::size_t kMinRows = 50;
constexpr std::size_t kMinColumns = 60;

// The value of rank `rank` among a handful of finite-or-NaN values.
template <std::size_t N>
float rank_of(std::array<float, N> values, std::size_t rank) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end(),
                   nan_last_less);
  return values[rank];
}

// The global level the residuals are measured against: the median of the
// plane, at least 1 (a mostly black plane divides by 1).
float global_level(ArrayView2<const float> infrared) {
  std::vector<float> all;
  all.reserve(infrared.rows * infrared.columns);
  for (std::size_t y = 0; y < infrared.rows; ++y)
    for (std::size_t x = 0; x < infrared.columns; ++x) all.push_back(infrared.at(y, x));
  const float m = median(std::move(all));
  if (std::isnan(m)) return 1.0f;
  return std::max(m, 1.0f);
}

// The depth of a column's 0.5 % lower tail of residuals against its
// five-row running median.
float column_scale(ArrayView2<const float> infrared, std::size_t x, float level) {
  const std::size_t rows = infrared.rows;
  std::vector<float> residuals;
  residuals.reserve(rows - 6);
  for (std::size_t y = 3; y <= rows - 4; ++y) {
    std::array<float, 5> window;
    for (std::ptrdiff_t d = -2; d <= 2; ++d)
      window[static_cast<std::size_t>(d + 2)] = infrared.at(clamped_index(static_cast<std::ptrdiff_t>(y) + d, rows), x);
    const float med5 = rank_of(window, 2);
    residuals.push_back((infrared.at(y, x) - med5) / level);
  }
  return low_percentile_floor(std::move(residuals));
}

}  // namespace

std::vector<float> column_noise_gain(ArrayView2<const float> infrared) {
  const std::size_t columns = infrared.columns;
  if (infrared.rows < kMinRows || columns < kMinColumns) return std::vector<float>(columns, 1.0f);

  const float level = global_level(infrared);
  std::vector<float> scales(columns);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, columns), [&](const tbb::blocked_range<std::size_t> &r) {
    for (std::size_t x = r.begin(); x != r.end(); ++x) scales[x] = column_scale(infrared, x, level);
  });

  // The reference: the upper quartile of the middle half of the columns.
  std::vector<float> middle(scales.begin() + static_cast<std::ptrdiff_t>(columns / 4),
                            scales.begin() + static_cast<std::ptrdiff_t>(3 * columns / 4));
  const float reference = percentile(std::move(middle), 75.0);

  std::vector<float> gains(columns);
  for (std::size_t x = 0; x < columns; ++x) {
    std::array<float, 15> window;
    for (std::ptrdiff_t d = -7; d <= 7; ++d)
      window[static_cast<std::size_t>(d + 7)] = scales[clamped_index(static_cast<std::ptrdiff_t>(x) + d, columns)];
    gains[x] = std::clamp(rank_of(window, 7) / reference, 1.0f, 4.0f);
  }
  return gains;
}

}  // namespace korvel
