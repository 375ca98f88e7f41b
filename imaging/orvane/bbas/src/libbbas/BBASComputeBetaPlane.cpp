/*
 * Merges any number of belief maps into one gain per pixel. Each map's bytes become probabilities
 * through a lookup table, are resampled to the image size if needed, and are added into two
 * running planes: gain offsets weighted by probability, and the probabilities themselves. A last
 * pass divides one by the other and adds the background gain.
 */
#include <algorithm>
#include <cmath>

#include "BBAS.h"
#include "IemError.h"
#include "iemConvert.h"
#include "iemFormat.h"
#include "iemInterpolate.h"
#include "timesOpsGen.h"

IemTPlane<float> BBAS::computeBetaPlane(std::int32_t rows, std::int32_t columns,
                                        const std::vector<BBASSharpenBelief> &beliefs, float backGroundGain,
                                        bool applySqrt) const {
  float probability[256];
  // The square root lifts the middle and keeps both ends: byte 64 gives 0.25 without it and 0.50
  // with it, while 0 and 255 stay 0 and 1.
  for (std::int32_t v = 0; v < 256; ++v)
    probability[v] = static_cast<float>(applySqrt ? std::sqrt(v * (1.0 / 255)) : v * (1.0 / 255));
  IemTPlane<float> numerator(rows, columns), weight(rows, columns);
  numerator.getBody()->fill(0.0);
  weight.getBody()->fill(0.0);
  for (std::size_t i = 0; i < beliefs.size(); ++i) {
    const BBASSharpenBelief &belief = beliefs[i];
    if (!belief.belief.isValid() || belief.belief.getRows() < 1 || belief.belief.getCols() < 1)
      throw IemError(IemErrEmptyObject, iemFormat("Belief map %d has no samples.", static_cast<int>(i)), "BBAS",
                     __LINE__);
    dumpPlane(belief.belief, iemFormat("inputBeliefMap-%d", static_cast<int>(i)).c_str());
    const std::int32_t rb = belief.belief.getRows(), cb = belief.belief.getCols();
    double factorR = 1.0, factorC = 1.0;
    // Integer division drops the remainder, so 1000 rows over a map of 300 count as 3.
    if (rb != rows) factorR = rows / rb;
    if (cb != columns) factorC = columns / cb;
    const bool resized = rb != rows || cb != columns;
    // A map larger than the image gives a factor of 0: it would be shrunk,
    // not resampled, and say nothing sound about the image's pixels.
    if ((rb != rows && factorR == 0.0) || (cb != columns && factorC == 0.0))
      throw IemError(IemErrBadArgument,
                     iemFormat("Belief map %d (%dx%d) is larger than the image (%dx%d).", static_cast<int>(i), rb, cb,
                               rows, columns),
                     "BBAS", __LINE__);
    // Both directions must enlarge by the same whole factor: 1000 x 1000 pixels over a 250 x 200
    // map give 4 and 5 and are refused.
    if (resized && factorR != factorC)
      throw IemError(IemErrBadArgument, "factorR != factorC, in computeBetaPlane()", "BBAS", 811);
    IemTPlane<float> prob(rb, cb);
    for (std::int32_t y = 0; y < rb; ++y) {
      const unsigned char *in = belief.belief.getRow(y);
      float *out = prob.getRow(y);
      for (std::int32_t x = 0; x < cb; ++x) out[x] = probability[in[x]];
    }
    if (resized) prob = IemTPlane<float>(iemInterpolate(prob, rows, columns));
    dumpScaled(prob, "probSum");
    const float gain = belief.weight;
    for (std::int32_t y = 0; y < rows; ++y) {
      const float *p = prob.getRow(y);
      float *num = numerator.getRow(y), *sum = weight.getRow(y);
      for (std::int32_t x = 0; x < columns; ++x) {
        num[x] += (gain - backGroundGain) * p[x];
        sum[x] += p[x];
      }
    }
  }
  dumpScaled(weight, "probSum");
  for (std::int32_t y = 0; y < rows; ++y) {
    float *num = numerator.getRow(y);
    const float *sum = weight.getRow(y);
    // The divisor is held to at least 1, so weak beliefs fade into the background and a sum of 0
    // divides nothing by zero. With background 1, one belief of gain 3 at probability 0.5 gives 1
    // + 1 / 1 = 2; gains 3 and 5, both at probability 1, give 1 + 6 / 2 = 4, their mean.
    for (std::int32_t x = 0; x < columns; ++x) num[x] = backGroundGain + num[x] / std::max(sum[x], 1.0f);
  }
  return numerator;
}
