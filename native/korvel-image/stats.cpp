#include "stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "failure.h"

namespace korvel {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The smallest value of a non-empty range.
float smallest(std::span<const float> values) {
  return *std::min_element(values.begin(), values.end(), nan_last_less);
}

}  // namespace

float select_rank(std::span<float> values, std::size_t rank) {
  KORVEL_CHECK(rank < values.size());
  auto nth = values.begin() + static_cast<std::ptrdiff_t>(rank);
  std::nth_element(values.begin(), nth, values.end(), nan_last_less);
  return *nth;
}

float percentile(std::span<float> values, double q) {
  const std::size_t n = values.size();
  if (n == 0) return kNaN;
  const double idx = static_cast<double>(n - 1) * (q / 100.0);
  const double lo = std::floor(idx);
  const double frac = idx - lo;
  const auto rank = static_cast<std::size_t>(lo);
  const float v_lo = select_rank(values, rank);
  // After the selection every value ranked above `rank` lies behind it.
  const float v_hi = rank + 1 < n ? smallest(values.subspan(rank + 1)) : v_lo;
  // The line is evaluated in single precision, from its nearer end.
  if (frac < 0.5) return v_lo + (v_hi - v_lo) * static_cast<float>(frac);
  return v_hi - (v_hi - v_lo) * static_cast<float>(1.0 - frac);
}

float percentile(std::vector<float> values, double q) { return percentile(std::span<float>(values), q); }

float median(std::span<float> values) {
  const std::size_t n = values.size();
  if (n == 0) return kNaN;
  const std::size_t half = n / 2;
  const float upper = select_rank(values, half);
  if (n % 2 == 1) return upper;
  // Everything before `half` is the lower half; its largest is rank half - 1.
  const float lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half),
                                        nan_last_less);
  return (lower + upper) * 0.5f;
}

float median(std::vector<float> values) { return median(std::span<float>(values)); }

float percentile_by_rank(std::span<float> values, double p) {
  const std::size_t n = values.size();
  if (n == 0) return kNaN;
  const double position = std::round(static_cast<double>(n - 1) * p);  // halves away from zero
  const double last = static_cast<double>(n - 1);
  const auto rank = static_cast<std::size_t>(std::clamp(position, 0.0, last));
  return select_rank(values, rank);
}

}  // namespace korvel
