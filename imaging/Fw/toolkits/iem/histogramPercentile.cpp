/*
 * Answers questions about a histogram by walking its bins. The percentile takes the total first,
 * turns the percentage into a threshold count, then accumulates counts until that threshold is
 * met.
 */
#include "histogramPercentile.h"

#include "IemExtendedPrecision.h"

std::int32_t histogramTotal(const IemHistogram &histogram) {
  const IemHistogramData &data = *histogram.getBody();
  // Unsigned addition wraps by definition, where signed overflow would be undefined.
  std::uint32_t total = 0;
  for (std::uint32_t i = 0; i < data.binCount; ++i) total += static_cast<std::uint32_t>(data.counts[i]);
  return static_cast<std::int32_t>(total);
}

double histogramPercentile(const IemHistogram &histogram, double percent) {
  const std::int32_t total = histogramTotal(histogram);
  std::int64_t threshold = 0;
  {
    const IemExtendedPrecision extended;
    const long double product = static_cast<long double>(percent) * 0.01 * total;
    // Truncated toward zero; beyond the counts' reach (or NaN) it is never
    // met or always met.
    if (product >= 9.0e18L) threshold = INT64_MAX;
    else if (product > -9.0e18L) threshold = static_cast<std::int64_t>(product);
    else threshold = INT64_MIN;
  }
  const IemHistogramData &data = *histogram.getBody();
  std::int64_t running = 0;
  std::uint32_t bin = 0;
  for (; bin < data.binCount; ++bin) {
    running += data.counts[bin];
    // With counts 2, 3 and 5 at 50 percent the threshold is 5, first reached by 2 + 3, so the loop
    // stops at bin 1.
    if (running >= threshold) break;
  }
  return histogram.getBinValue(static_cast<std::int32_t>(bin));
}
