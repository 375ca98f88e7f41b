/*
 * Settles conflicts between regions whose eye pairs lie too close together to belong to different
 * faces. Every two regions still marked are compared, the one with the lower compositeDiscriminant
 * loses its mark, and the survivors are counted into redeyeCount. It needs the verdicts of Decide
 * and centres that share one coordinate system.
 */
#include <algorithm>
#include <cmath>

#include "RE_Detect.h"
#include "RE_Parameters.h"
#include "RE_SkinRegion.h"

namespace RE_DetectEliminate_file {

double distance(const RE_Candidate &a, const RE_Candidate &b) {
  return std::hypot(a.center[0] - b.center[0], a.center[1] - b.center[1]);
}

// The nearest of the four eye-to-eye distances of two pairs.
double nearestEyes(const RE_EyePair &a, const RE_EyePair &b) {
  // Left is compared with right as well, because two regions may claim one eye in different roles.
  return std::min({distance(a.leftDefect, b.leftDefect), distance(a.leftDefect, b.rightDefect),
                   distance(a.rightDefect, b.leftDefect), distance(a.rightDefect, b.rightDefect)});
}

}  // namespace RE_DetectEliminate_file

template <class T>
std::int32_t RE_Detect<T>::Eliminate_Inconsistent_Pairs(RE_SkinRegion *regions, std::ostream *log) {
  redeyeCount = 0;
  if (parameters == nullptr || regions == nullptr) return 0;
  const std::int32_t last = std::min<std::int32_t>(parameters->MaxSkinRegions, RE_SkinRegion::List_Size(regions));
  std::int32_t eliminations = 0;
  std::int16_t count = 0;
  // With b always below a, no two regions meet twice. The inner loop ends as soon as region a has
  // lost, so an eliminated pair cannot remove others.
  for (std::int32_t a = last; a >= 1; --a) {
    RE_SkinRegion &ra = regions[a];
    for (std::int32_t b = a - 1; b >= 1 && ra.isRedeye != 0; --b) {
      RE_SkinRegion &rb = regions[b];
      if (rb.isRedeye == 0) continue;
      const double D = RE_DetectEliminate_file::nearestEyes(ra.pair, rb.pair);
      // The larger eye distance sets the limit: for distances of 50 and 70 it is 35, so eyes 30
      // apart conflict and eyes exactly 35 apart do not.
      if (!(D < 0.5 * std::max(ra.interEyeDistance, rb.interEyeDistance))) continue;
      // On equal sureness the later region gives way.
      const bool aLoses = ra.compositeDiscriminant <= rb.compositeDiscriminant;
      RE_SkinRegion &loser = aLoses ? ra : rb;
      RE_SkinRegion &winner = aLoses ? rb : ra;
      loser.isRedeye = 0;
      ++eliminations;
      if (log != nullptr)
        *log << "\n\n" << "Eliminating redeye pair in region " << (aLoses ? a : b) << " with CompositeDiscriminant "
             << loser.compositeDiscriminant << " because it is inconsistent with redeye pair in region "
             << (aLoses ? b : a) << " with CompositeDiscriminant " << winner.compositeDiscriminant << "\n";
    }
    // The verdict on a is final here: it has met the higher regions in earlier rounds and the
    // lower ones in this round.
    if (ra.isRedeye != 0) ++count;
  }
  redeyeCount = count;
  return eliminations;
}

template std::int32_t RE_Detect<unsigned char>::Eliminate_Inconsistent_Pairs(RE_SkinRegion *, std::ostream *);
template std::int32_t RE_Detect<short>::Eliminate_Inconsistent_Pairs(RE_SkinRegion *, std::ostream *);
