/*
 * Turns a sigma into a bounded number of taps and lends orvSmoothGaussian the results' buffers.
 * Sigma 2 with a size factor of 4 gives 8 taps on each side.
 */
#include "cnaSmoothHistogram.h"

#include "orvSmoothGaussian.h"
#include "orvRoundHalfUp.h"

std::int32_t cnaHalfWidth(const OrvCnaParams &params, float sigma) {
  return orvClamp(orvRoundHalfUp(sigma * params.smoothingSizeFactor), 0, kCnaMaxHalfWidth);
}

void cnaSmoothHistogram(const OrvCnaParams &params, OrvCnaResults &results, const float *source, std::int32_t count,
                        float sigma, float *destination) {
  orvSmoothGaussian(source, count, sigma, cnaHalfWidth(params, sigma), results.kernel, results.smoothBuffer,
                    destination);
}
