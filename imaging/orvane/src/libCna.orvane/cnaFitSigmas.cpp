/*
 * Measures the histogram's spread from its moments, blurs a zero-padded copy and resamples that
 * copy about the pivot. The copy lives in results.fitBuffer, which must hold nB + 2 * h floats.
 * The total count is a divisor, so coarse must not be empty of counts.
 */
#include "cnaFitSigmas.h"

#include <xmmintrin.h>

#include "cnaSmoothHistogram.h"
#include "orvRoundHalfUp.h"

float cnaSqrt(float value) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(value))); }

void cnaFitSigmas(const OrvCnaParams &params, OrvCnaResults &results, const std::int32_t *coarse, std::int32_t nB,
                  std::int32_t pivotBucket, float meanSigma, float gain, float &inSigma, float &outSigma,
                  std::int32_t *fitted) {
  std::uint32_t whole = 0;
  float moment1 = 0.0f, moment2 = 0.0f;
  for (std::int32_t i = 0; i < nB; ++i) {
    const float at = static_cast<float>(i), count = static_cast<float>(coarse[i]);
    whole += static_cast<std::uint32_t>(coarse[i]);
    moment1 += at * count;
    moment2 += at * at * count;
  }
  const float S0 = static_cast<float>(static_cast<std::int32_t>(whole));
  const float r = 1.0f / S0;
  const float mean = moment1 * r;
  inSigma = cnaSqrt(moment2 * r - mean * mean);

  float g = inSigma * params.blend;
  if (g < params.minGaussSigma) g = params.minGaussSigma;
  if (g > params.maxGaussSigma) g = params.maxGaussSigma;
  const std::int32_t h = cnaHalfWidth(params, g);
  const std::int32_t length = nB + 2 * h;
  float *const buffer = results.fitBuffer;
  // The smoother repeats the end values as padding; zero margins keep it from repeating the end
  // buckets and catch what the blur spreads outward.
  for (std::int32_t k = 0; k < h; ++k) buffer[k] = 0.0f, buffer[h + nB + k] = 0.0f;
  for (std::int32_t i = 0; i < nB; ++i) buffer[h + i] = static_cast<float>(coarse[i]) / S0;
  cnaSmoothHistogram(params, results, buffer, length, g, buffer);
  for (std::int32_t k = 0; k < length; ++k) buffer[k] = buffer[k] * S0;

  std::uint32_t below = 0;
  for (std::int32_t i = 0; i <= pivotBucket; ++i) below += static_cast<std::uint32_t>(coarse[i]);
  const float share = static_cast<float>(static_cast<std::int32_t>(below)) / S0;
  float total = 0.0f;
  for (std::int32_t k = 0; k < length; ++k) total += buffer[k];
  // The blur may change the total, so the pivot is found again by share: with 300 of 1000 counts
  // up to the pivot, kp is the first index where the running sum reaches 0.3 of total.
  const float target = share * total;
  std::int32_t kp = length - 1;
  float running = 0.0f;
  for (std::int32_t k = 0; k < length; ++k) {
    running += buffer[k];
    if (target - running <= 0.0f) {
      kp = k;
      break;
    }
  }

  outSigma = inSigma < meanSigma / gain ? inSigma * gain : meanSigma;
  // The root allows for the widening by the blur: inSigma 3 and g 4 make 5, so an outSigma of 6
  // gives w = 5 / 6.
  const float w = (inSigma / outSigma) * cnaSqrt((inSigma * inSigma + g * g) / (inSigma * inSigma));
  // Starts one step before bucket 0, so that l == pivotBucket samples at kp.
  float a = static_cast<float>(kp) - static_cast<float>(pivotBucket + 1) * w;
  for (std::int32_t l = 0; l < nB; ++l) {
    a = a + w;
    const std::int32_t k = orvClamp(orvRoundHalfUp(a), 0, length - 1);
    // The factor w offsets the stretch, which would otherwise change the total count.
    fitted[l] = orvRoundHalfUp(w * buffer[k]);
  }
}
