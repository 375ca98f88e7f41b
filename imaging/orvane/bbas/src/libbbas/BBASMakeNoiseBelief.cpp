#include <algorithm>
#include <cmath>

#include "BBAS.h"

IemTPlane<short> BBAS::makeNoiseBelief(const IemTPlane<short> &snrMap, float noisySNRLow, float noisySNRHigh,
                                       std::int32_t noiseBlur) const {
  // Ratios are read on the map's scale of 25.5 per unit; the table covers
  // the map's 0 .. 255 and ratios beyond it are held to its ends.
  const float low = std::min(noisySNRLow, noisySNRHigh);
  const auto onScale = [](float ratio) {
    return static_cast<std::int32_t>(std::clamp(std::trunc(ratio * 25.5), -1.0, 256.0));
  };
  const std::int32_t lo = onScale(low), hi = onScale(noisySNRHigh);
  std::int32_t table[256];
  for (std::int32_t j = 0; j < 256; ++j) {
    // The zeros from hi on are laid last, over a 255 at lo = hi.
    if (j >= hi)
      table[j] = 0;
    else if (j <= lo)
      table[j] = 255;
    else
      table[j] = 255 + (255 * (lo - j)) / (hi - lo);
  }
  IemTPlane<short> belief(snrMap.getRows(), snrMap.getCols());
  for (std::int32_t y = 0; y < belief.getRows(); ++y) {
    const short *snr = snrMap.getRow(y);
    short *out = belief.getRow(y);
    for (std::int32_t x = 0; x < belief.getCols(); ++x) out[x] = static_cast<short>(table[std::clamp<std::int32_t>(snr[x], 0, 255)]);
  }
  dumpPlane(belief, "noiseBeliefBeforeMean");
  meanFilter(belief, belief, noiseBlur, noiseBlur);
  dumpPlane(belief, "noiseBeliefMap");
  return belief;
}
