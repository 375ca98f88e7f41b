/*
 * Builds the tone scale outward from the pivot with one walk that both entry points share, run in
 * opposite directions. Each step uses the slope left by the bucket before it, then derives the
 * next slope from the densities at the position reached.
 */
#include "cnaToneScale.h"

#include "orvRoundHalfUp.h"

namespace cna_tone_scale {

// One side: `direction` −1 walks down to bucket 0, +1 up to bucket nB − 1.
void walk(const OrvCnaParams &params, const float *F, const float *G, std::int32_t p, std::int32_t m, std::int32_t nB,
          float *T, std::int32_t direction) {
  T[p] = static_cast<float>(p);
  float d = F[p] / G[m];
  float x = static_cast<float>(m);
  for (std::int32_t i = p + direction; i >= 0 && i < nB; i += direction) {
    if (d < params.minSlope) d = params.minSlope;
    if (d > params.maxSlope) d = params.maxSlope;
    x = direction < 0 ? x - d : x + d;
    const std::int32_t k = orvClamp(orvRoundHalfUp(x), 0, nB - 1);
    // Positions count from m in the target but from p in the result: with m = 160, p = 155 and k =
    // 150, T[i] is 145.
    T[i] = static_cast<float>(orvClamp(k - m + p, 0, nB - 1));
    // An empty target bucket cannot be a divisor, so the next slope is 1 before the limits apply.
    d = G[k] == 0.0f ? 1.0f : F[i] / G[k];
  }
}

}  // namespace cna_tone_scale

void cnaToneScaleBelowPivot(const OrvCnaParams &params, const float *F, const float *G, std::int32_t p,
                            std::int32_t m, std::int32_t nB, float *T) {
  cna_tone_scale::walk(params, F, G, p, m, nB, T, -1);
}

void cnaToneScaleAbovePivot(const OrvCnaParams &params, const float *F, const float *G, std::int32_t p,
                            std::int32_t m, std::int32_t nB, float *T) {
  cna_tone_scale::walk(params, F, G, p, m, nB, T, +1);
}
