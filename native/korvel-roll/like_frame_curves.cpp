/*
 * Blends each tone curve with those of frames whose luminance percentiles lie near its own. The
 * largest percentile gap of a pair sets its weight, and the weights normalise a sum over the
 * curves. Input curves are only read, so the order of frames does not matter.
 */
#include "like_frame_curves.h"

#include <algorithm>
#include <cmath>

#include "failure.h"

namespace korvel {

double histogram_percentile(std::span<const std::uint32_t> histogram, double share) {
  double total = 0.0;
  for (std::uint32_t count : histogram) total += count;
  if (total <= 0.0) return 0.0;
  const double wanted = share * total;
  double running = 0.0;
  for (std::size_t i = 0; i < histogram.size(); ++i) {
    running += histogram[i];
    if (running >= wanted) return static_cast<double>(i);
  }
  // Reached when `share` exceeds 1. An empty histogram has already returned 0, so the subtraction
  // cannot wrap.
  return static_cast<double>(histogram.size() - 1);
}

double frame_likeness(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b) {
  double distance = 0.0;
  for (double share : {0.1, 0.5, 0.9})
    distance = std::max(distance, std::abs(histogram_percentile(a, share) - histogram_percentile(b, share)));
  // Gaps of 12, 24 and 6 give 1 - 24 / 48 = 0.5; a single gap of 48 gives 0.
  return std::max(0.0, 1.0 - distance / kLikeFrameDistance);
}

std::vector<ToneCurve> like_frame_curves(const std::vector<ToneCurve> &curves,
                                         const std::vector<std::span<const std::uint32_t>> &histograms) {
  KORVEL_CHECK(curves.size() == histograms.size());
  std::vector<ToneCurve> shared;
  shared.reserve(curves.size());
  for (std::size_t i = 0; i < curves.size(); ++i) {
    std::vector<double> sum(curves[i].size(), 0.0);
    double weights = 0.0;
    for (std::size_t j = 0; j < curves.size(); ++j) {
      // The fixed own weight keeps `weights` at 1 or more, so the division below is never by zero.
      const double w = i == j ? 1.0 : frame_likeness(histograms[i], histograms[j]);
      if (w <= 0.0) continue;
      KORVEL_CHECK(curves[j].size() == sum.size());
      for (std::size_t e = 0; e < sum.size(); ++e) sum[e] += w * curves[j][e];
      weights += w;
    }
    ToneCurve curve(sum.size());
    for (std::size_t e = 0; e < sum.size(); ++e) curve[e] = static_cast<float>(sum[e] / weights);
    shared.push_back(std::move(curve));
  }
  return shared;
}

}  // namespace korvel
