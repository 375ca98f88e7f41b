/*
 * Builds the taps, copies the source into the padded buffer with its edge values repeated, then
 * sums from that copy alone, which is why the destination may overwrite the source.
 */
#include "orvSmoothGaussian.h"

#include "IemExtendedPrecision.h"
#include "SbaMath.h"

void orvSmoothGaussian(const float *source, std::int32_t count, float sigma, std::int32_t halfWidth, float *taps,
                       float *padded, float *destination) {
  const std::int32_t h = halfWidth;
  const double s = sigma;
  for (std::int32_t t = -h; t <= h; ++t)
    taps[t + h] = static_cast<float>((0.3989423241103187 / s) * SbaMath::exp(-0.5 * t * t / (s * s)));
  for (std::int32_t k = 0; k < h; ++k) padded[k] = source[0];
  for (std::int32_t i = 0; i < count; ++i) padded[h + i] = source[i];
  for (std::int32_t k = 0; k < h; ++k) padded[h + count + k] = source[count - 1];

  const IemExtendedPrecision extended;
  for (std::int32_t i = 0; i < count; ++i) {
    long double sum = 0.0L;
    // With h = 1, destination[i] sums padded[i] to padded[i + 2], the neighbours source[i - 1] to
    // source[i + 1].
    for (std::int32_t k = 0; k <= 2 * h; ++k)
      sum += static_cast<long double>(padded[i + k]) * static_cast<long double>(taps[k]);
    destination[i] = static_cast<float>(sum);
  }
}
