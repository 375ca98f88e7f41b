/*
 * Turns four percentages into pixel counts, then searches the coarse bins from the bottom for the
 * low end and from the top for the high end.
 */
#include "draFindRange.h"

#include "orvRoundHalfUp.h"

namespace dra_find_range {

std::int32_t share(std::int32_t total, float percent) {
  return orvRoundHalfUp(static_cast<float>(total) * percent * 0.01f);
}

}  // namespace dra_find_range

using namespace dra_find_range;

void draFindRange(const OrvDraParams &params, const std::int32_t *H, const std::int32_t *S, std::int32_t n,
                  std::int32_t total, std::int16_t &low, std::int16_t &high) {
  const std::int32_t q1 = share(total, params.startingMinCumPoint);
  const std::int32_t q2 = share(total, params.cumPctBelowMin);
  const std::int32_t q3 = share(total, params.startingMaxCumPoint);
  const std::int32_t q4 = share(total, params.cumPctAboveMax);
  // Near the bottom, i - 1 and i - 2 can fall before the array; such bins count as empty.
  const auto bin = [&](std::int32_t i) { return i < 0 ? 0 : H[i]; };

  // A start share beyond the total (settings nobody validated) starts at
  // the last bin.
  std::int32_t i = 0;
  while (i < n - 1 && S[i] < q1) ++i;
  while (i > 2 && (H[i] > q2 || H[i - 1] > q2 || H[i - 2] > q2)) --i;
  // The bin's first code value: with a binFactor of 4, bin 215 gives 860.
  low = static_cast<std::int16_t>(i * params.binFactor);

  i = n - 1;
  while (S[i] > q3 && i > 0) --i;
  while (i < n - 3 && (bin(i) > q4 || bin(i - 1) > q4 || bin(i - 2) > q4)) ++i;
  high = static_cast<std::int16_t>(i * params.binFactor);
}
