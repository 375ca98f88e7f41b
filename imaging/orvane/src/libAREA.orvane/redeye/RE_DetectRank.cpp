/*
 * Orders the regions by falling score, numbers them from 1 and chains them in that order. Entry 0
 * of the array is no region but the head of the chain: its nextRegion names the best one.
 */
#include <algorithm>
#include <vector>

#include "RE_Detect.h"
#include "RE_Parameters.h"
#include "RE_SkinRegion.h"

template <class T>
std::int32_t RE_Detect<T>::Rank_Results(RE_SkinRegion *regions) {
  if (parameters == nullptr || regions == nullptr) return 0;
  const std::int32_t last = std::min<std::int32_t>(parameters->MaxSkinRegions, RE_SkinRegion::List_Size(regions));
  // Which regions take part is settled once: the pair discriminant (two
  // cluster models per region) does not change while the ranking runs.
  std::vector<bool> candidate(static_cast<std::size_t>(std::max<std::int32_t>(last, 0)) + 1, false);
  for (std::int32_t r = 1; r <= last; ++r) {
    RE_SkinRegion &region = regions[r];
    // The tests run left to right, so the costly discriminant is computed only for unranked
    // regions with a positive score.
    candidate[static_cast<std::size_t>(r)] = region.resultRank == 0 && region.score > 0.0 &&
                                             region.Pair_Discriminant() >= parameters->MinResultsDiscriminant;
  }
  std::int32_t ranked = 0;
  std::int16_t previous = 0;
  // Each pass ranks one region or returns, so the loop ends. Scores 5, 9, 9 for regions 1 to 3
  // give the order 2, 3, 1: on a tie the strict comparison keeps the lower number.
  for (;;) {
    std::int16_t pick = 0;
    for (std::int32_t r = 1; r <= last; ++r) {
      if (!candidate[static_cast<std::size_t>(r)] || regions[r].resultRank != 0) continue;
      if (pick == 0 || regions[r].score > regions[pick].score) pick = static_cast<std::int16_t>(r);
    }
    if (pick == 0) return ranked;
    regions[pick].resultRank = static_cast<std::int16_t>(++ranked);
    regions[pick].lastRegion = previous;
    // On the first pass previous is 0, which writes the head of the chain.
    regions[previous].nextRegion = pick;
    previous = pick;
  }
}

template std::int32_t RE_Detect<unsigned char>::Rank_Results(RE_SkinRegion *);
template std::int32_t RE_Detect<short>::Rank_Results(RE_SkinRegion *);
