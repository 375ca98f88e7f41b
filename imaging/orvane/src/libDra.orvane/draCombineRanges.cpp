#include "draCombineRanges.h"

#include "orvRoundHalfUp.h"

namespace dra_combine_ranges {

// Of two ends strictly on opposite sides of the paper limit, the one on the
// side `inward` (+1 above, -1 below) is moved onto it, then both are
// weighted.
std::int16_t weighted(const OrvDraParams &params, std::int32_t lum, std::int32_t edge, std::int32_t limit,
                      std::int32_t inward) {
  if (static_cast<std::int64_t>(lum - limit) * (edge - limit) < 0) {
    if ((lum - limit) * inward > 0) lum = limit;
    else edge = limit;
  }
  return static_cast<std::int16_t>(orvRoundHalfUp(params.lumWeighting * static_cast<float>(lum) +
                                                  params.edgeWeighting * static_cast<float>(edge)));
}

}  // namespace dra_combine_ranges

using namespace dra_combine_ranges;

void draCombineRanges(const OrvDraParams &params, OrvDraResults &r) {
  if (r.edgeMin < 0) {
    r.effMin = r.lumMin, r.effMax = r.lumMax;
  } else if (r.lumMin < 0) {
    r.effMin = r.edgeMin, r.effMax = r.edgeMax;
  } else if (!params.bDoAverage) {
    const std::int16_t lowest = r.lumMin < r.edgeMin ? r.lumMin : r.edgeMin;
    const std::int16_t highest = r.lumMax > r.edgeMax ? r.lumMax : r.edgeMax;
    r.effMin = lowest > params.paperMin ? lowest : params.paperMin;
    r.effMax = highest < params.paperMax ? highest : params.paperMax;
  } else {
    r.effMin = weighted(params, r.lumMin, r.edgeMin, params.paperMin, +1);
    r.effMax = weighted(params, r.lumMax, r.edgeMax, params.paperMax, -1);
  }
}
