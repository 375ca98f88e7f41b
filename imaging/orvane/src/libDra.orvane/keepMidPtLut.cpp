/*
 * Builds the table in three stretches split at the two fixed points: highlights above, an identity
 * between them, shadows below. From the effective maximum on, or from an earlier turn for lighting
 * 2, entries go on with a slope of one. The shadows come last and run downward, because an entry
 * below the effective minimum is one less than its clamped upper neighbour and the walk starts
 * from the finished mid-tones.
 */
#include "keepMidPtLut.h"

#include "orvRoundHalfUp.h"

void keepMidPtLut(const OrvDraParams &params, std::int32_t lightingType, std::int16_t effMin, std::int16_t effMax,
                  std::int16_t *table, std::int32_t entries) {
  const std::int32_t M = params.maxValue;
  const std::int32_t lo = params.lowFixedPoint, hi = params.highFixedPoint;
  const std::int32_t pMin = params.paperMin, pMax = params.paperMax;
  const std::int32_t cLow = effMin, cHigh = effMax;
  const std::int32_t last = M < entries - 1 ? M : entries - 1;
  const auto store = [&](std::int32_t i, std::int32_t value) {
    const std::int32_t clamped = orvClamp(value, 0, M);
    // The clamped value is returned even when its index is not written, so the shadow walk can
    // begin above the table's end.
    if (0 <= i && i <= last) table[i] = static_cast<std::int16_t>(clamped);
    return clamped;
  };

  const OrvDraTtcCurve *lowCurve = &params.lowNormalTTC;
  const OrvDraTtcCurve *highCurve = &params.highNormalTTC;
  switch (static_cast<std::int16_t>(lightingType)) {
    case 1: lowCurve = &params.lowBacklitTTC, highCurve = &params.highBacklitTTC; break;
    case 2: lowCurve = &params.lowFrontlitTTC, highCurve = &params.highFrontlitTTC; break;
    default: break;
  }

  // Highlights.
  float highSpan = static_cast<float>(cHigh - hi);
  std::int32_t top = cHigh, turn = cHigh;
  if (cHigh > pMax) {
    const std::int32_t m = orvRoundHalfUp(highSpan * params.flashFraction);
    top = pMax;
    if (static_cast<std::int16_t>(lightingType) == 2) {
      turn = cHigh - m;
      top = pMax - m;
      highSpan = highSpan - static_cast<float>(m);
    }
  }
  for (std::int32_t i = (hi + 1 > 0 ? hi + 1 : 0); i <= last; ++i) {
    if (i < turn) {
      const float u = static_cast<float>(i - hi) / highSpan;
      store(i, orvRoundHalfUp(highCurve->valueAt(u) * static_cast<float>(top - hi) + static_cast<float>(hi)));
    } else {
      store(i, i - turn + top);
    }
  }

  // Mid-tones.
  for (std::int32_t j = (lo > 0 ? lo : 0); j <= hi && j <= last; ++j) table[j] = static_cast<std::int16_t>(j);

  // Shadows, downward from the entry below the lower fixed point.
  const float lowSpan = static_cast<float>(lo - cLow);
  // The paper minimum can raise the floor but not lower it: cLow 500 with pMin 860 gives base 860,
  // while cLow 900 stays 900.
  const std::int32_t base = cLow > pMin ? cLow : pMin;
  std::int32_t above = (0 <= lo && lo <= last) ? table[lo] : lo;
  for (std::int32_t j = lo - 1; j >= 0; --j) {
    if (j >= cLow) {
      const float u = static_cast<float>(j - cLow) / lowSpan;
      above = store(j, orvRoundHalfUp(lowCurve->valueAt(u) * static_cast<float>(lo - base) + static_cast<float>(base)));
    } else {
      above = store(j, above - 1);
    }
  }
}
