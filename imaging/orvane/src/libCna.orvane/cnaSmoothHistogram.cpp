#include "cnaSmoothHistogram.h"

#include "IemExtendedPrecision.h"
#include "SbaMath.h"
#include "orvRoundHalfUp.h"

std::int32_t cnaHalfWidth(const OrvCnaParams &params, float sigma) {
  return orvClamp(orvRoundHalfUp(sigma * params.smoothingSizeFactor), 0, kCnaMaxHalfWidth);
}

void cnaSmoothHistogram(const OrvCnaParams &params, OrvCnaResults &results, const float *source, std::int32_t count,
                        float sigma, float *destination) {
  const std::int32_t h = cnaHalfWidth(params, sigma);
  float *const taps = results.kernel;
  float *const padded = results.smoothBuffer;
  const double s = sigma;
  for (std::int32_t t = -h; t <= h; ++t)
    taps[t + h] = static_cast<float>((0.3989423241103187 / s) * SbaMath::exp(-0.5 * t * t / (s * s)));
  for (std::int32_t k = 0; k < h; ++k) padded[k] = source[0];
  for (std::int32_t i = 0; i < count; ++i) padded[h + i] = source[i];
  for (std::int32_t k = 0; k < h; ++k) padded[h + count + k] = source[count - 1];

  const IemExtendedPrecision extended;
  for (std::int32_t i = 0; i < count; ++i) {
    long double sum = 0.0L;
    for (std::int32_t k = 0; k <= 2 * h; ++k)
      sum += static_cast<long double>(padded[i + k]) * static_cast<long double>(taps[k]);
    destination[i] = static_cast<float>(sum);
  }
}
