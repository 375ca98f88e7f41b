/*
 * Answers questions about one histogram by finding a bin number in integer arithmetic and turning
 * it into a value through first and width. The percentage questions first turn their percent into
 * a sample count with share.
 */
#include "SbaHistogramQuery.h"

#include "SbaAxes.h"

std::int32_t SbaHistogramQuery::firstNonzero() const {
  std::int32_t i = 0;
  while (i < h_.count && h_.bins[i] == 0) ++i;
  return valueOf(i);
}

std::int32_t SbaHistogramQuery::lastNonzero() const {
  std::int32_t i = h_.count - 1;
  while (i >= 0 && h_.bins[i] == 0) --i;
  return valueOf(i);
}

// For example, 25 percent of 10 samples gives 2.5 + 0.5, so 3.
std::int32_t SbaHistogramQuery::share(std::int32_t percent) const {
  return static_cast<std::int16_t>(SbaAxes::truncated(static_cast<double>(percent) * h_.total / 100.0 + 0.5));
}

// Bins 2, 3, 5 with total 10 at 50 percent: the target is 5, reached at bin 1. The last bin is the
// limit.
std::int32_t SbaHistogramQuery::percentile(std::int32_t percent) const {
  const std::int32_t target = share(percent);
  std::int32_t i = 0, sum = h_.bins[0];
  while (sum < target && i < h_.count - 1) sum += h_.bins[++i];
  return valueOf(i);
}

std::int32_t SbaHistogramQuery::mode() const {
  std::int32_t best = 0;
  // The strict comparison keeps the lowest bin on a tie.
  for (std::int32_t i = 1; i < h_.count; ++i)
    if (h_.bins[i] > h_.bins[best]) best = i;
  return valueOf(best);
}

std::int32_t SbaHistogramQuery::mean() const {
  std::int32_t weighted = 0, samples = 0;
  for (std::int32_t i = 0; i < h_.count; ++i) weighted += i * h_.bins[i], samples += h_.bins[i];
  // The mean bin loses its fraction before scaling: bin 1.5 at width 10 adds 10, not 15.
  return samples == 0 ? valueOf(0) : h_.first + h_.width * (weighted / samples);
}

std::int32_t SbaHistogramQuery::meanOfStrongBins(std::int32_t percent) const {
  const std::int32_t threshold = share(percent);
  std::int32_t numbers = 0, strong = 0;
  // Each strong bin counts once, whatever its height.
  for (std::int32_t i = 0; i < h_.count; ++i)
    if (h_.bins[i] >= threshold) numbers += i, ++strong;
  return strong == 0 ? valueOf(0) : h_.first + h_.width * (numbers / strong);
}

std::int32_t SbaHistogramQuery::binOf(std::int32_t value) const {
  const std::int32_t bin = (value - h_.first) / h_.width;
  return bin < 0 ? 0 : bin >= h_.count ? h_.count - 1 : bin;
}

std::int32_t SbaHistogramQuery::centroid(std::int32_t from, std::int32_t to) const {
  const std::int32_t ka = binOf(from), kb = binOf(to);
  std::int32_t weighted = 0, samples = 0;
  for (std::int32_t i = ka; i <= kb; ++i) weighted += i * h_.bins[i], samples += h_.bins[i];
  if (kb < ka || samples == 0) return h_.first + h_.width * ((kb - ka) / 2);
  return h_.first + h_.width * (weighted / samples);
}
