/*
 * Sharpens the neutral plane pixel by pixel. A gain is formed from the gain plane, the noisy gain
 * and the noise belief, and applied to the high pass on top of the low pass. With the Amos stage
 * in use, that result is then blended with the Amos value according to the edge mask; otherwise it
 * is stored directly.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "BBAS.h"
#include "BBASAmosCalculatorT.h"
#include "iemPad.h"

namespace bbas_sharpen_neutral {

// 1/255 in single precision.
constexpr double kInverse255 = 0.0039215688593685627;

// Truncation toward zero, held to the 32-bit range (not a number gives 0).
inline std::int32_t truncated(double value) {
  // Not a number would pass through the clamp unchanged, and casting it to an integer is
  // undefined.
  if (!(value == value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// The unsharp-mask value of one pixel.
inline std::int32_t unsharp(std::int32_t lp, std::int32_t hp, double gain, std::int32_t attenuate) {
  // A negative attenuate switches the limit off. The half is added before truncation toward zero,
  // so 4.5 becomes 5 but -4.5 becomes -4.
  if (attenuate < 0) return static_cast<std::int16_t>(lp + static_cast<std::int16_t>(truncated(hp * gain + 0.5)));
  if (std::abs(hp) <= attenuate) return truncated(hp * gain + lp + 0.5);
  const double sign = hp >= 0 ? 1.0 : -1.0;
  // Past the limit the extra boost stays constant. With gain 2, attenuate 10 and lp 100, hp 10
  // gives 120 by either formula, and hp 30 gives 140 rather than 160.
  return truncated((gain - 1.0) * attenuate * sign + lp + hp + 0.5);
}

}  // namespace bbas_sharpen_neutral

void BBAS::sharpenNeutral(IemTPlane<short> &out, const IemTPlane<short> &neutral, const IemTPlane<short> &noiseBelief,
                          const IemTPlane<short> &lowPass, const IemTPlane<short> &highPass,
                          const IemTPlane<float> &gain, float noisyGain, const IemTPlane<short> &edgeMask,
                          bool amosInUse, float amosSlope, std::int32_t amosWindowSize,
                          std::int32_t hpAttenuate) const {
  using namespace bbas_sharpen_neutral;
  std::optional<BBASAmosCalculatorT<short>> amos;
  if (amosInUse) {
    // Half a window of padding on each side gives border pixels a full window too.
    const IemTPlane<short> padded(iemPad(neutral, amosWindowSize / 2, amosWindowSize / 2, 2, 0.0));
    amos.emplace(padded, amosSlope, amosWindowSize, amosWindowSize, debugHandler);
  }
  for (std::int32_t i = 0; i < out.getRows(); ++i) {
    const short *nb = noiseBelief.getRow(i), *lp = lowPass.getRow(i), *hp = highPass.getRow(i),
                *mask = edgeMask.getRow(i);
    const float *beta = gain.getRow(i);
    short *s = out.getRow(i);
    for (std::int32_t j = 0; j < out.getCols(); ++j) {
      // Above the noisy gain, the excess counts as far as the pixel is not
      // noise.
      const double excess = static_cast<double>(std::min(std::max(beta[j], noisyGain), 10000.0f)) - noisyGain;
      // With beta 3 and a noisy gain of 1, a belief of 0 gives about 2.96 and a belief of 250
      // gives 1. A beta at or below the noisy gain has no excess and is used as it is.
      const double g = std::min(beta[j], noisyGain) + (250 - nb[j]) * kInverse255 * excess;
      const std::int32_t u = unsharp(lp[j], hp[j], g, hpAttenuate);
      if (!amos) {
        s[j] = static_cast<short>(u);
        continue;
      }
      const std::int32_t a = amos->value(i, j);
      // Mask 0 keeps the Amos value and 128 the unsharp one: a = 100, u = 120 and mask 64 give
      // 110.
      s[j] = static_cast<short>(a + ((static_cast<std::int64_t>(mask[j]) * (u - a)) >> 7));
    }
  }
}

// The same values with the Amos stage always in use; the filter takes it
// when the high pass is attenuated.
void BBAS::sharpenNeutralAmos(IemTPlane<short> &out, const IemTPlane<short> &neutral,
                              const IemTPlane<short> &noiseBelief, const IemTPlane<short> &lowPass,
                              const IemTPlane<short> &highPass, const IemTPlane<float> &gain, float noisyGain,
                              const IemTPlane<short> &edgeMask, float amosSlope, std::int32_t amosWindowSize,
                              std::int32_t hpAttenuate) const {
  sharpenNeutral(out, neutral, noiseBelief, lowPass, highPass, gain, noisyGain, edgeMask, true, amosSlope,
                 amosWindowSize, hpAttenuate);
}
