/*
 * Grows one candidate region from its seed and later wipes its traces from the mask.
 * Grow_Candidate sets up a fresh grower, runs it and copies its measures into the candidate, and
 * it keeps the region's box in growBox. Clear_Grow_Box reads that box, so it has to run before the
 * next candidate is grown.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "RE_Detect.h"
#include "RE_Parameters.h"
#include "TRD_RE_Grow.h"

namespace RE_DetectGrow_file {

// The grower's capacity from a real limit; a limit beyond the integers (or
// not a number) must not turn into an arbitrary count.
std::int32_t capacityOf(double limit) {
  // The negated test sends not-a-number to 0 along with zero and negative limits.
  if (!(limit > 0.0)) return 0;
  // Converting a double beyond the integer range is undefined in C++, so the limit is capped
  // before the cast.
  if (limit >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  // The fraction is cut off: 12.9 becomes 12.
  return static_cast<std::int32_t>(limit);
}

}  // namespace RE_DetectGrow_file

template <class T>
void RE_Detect<T>::Grow_Candidate(JImage16 &image, JImage8 &growMask, RE_Candidate &candidate, std::int16_t mark,
                                  RE_CandidateFace &face) {
  if (parameters == nullptr) return;
  const RE_Parameters &p = *parameters;
  TRD_RE_Grow grower;
  // Without its entries the grower cannot run; the candidate keeps size 0
  // and scores 0.
  if (grower.Init(&image, &growMask, RE_DetectGrow_file::capacityOf(p.nSize[2] + 1.0), parameters) != 0) return;
  // Marks, colour limits and ratio must be in place before Grow is called. The colour limits
  // depend on the skin colour of this face, so they are set anew for each candidate.
  grower.regionMark = mark;
  grower.queuedMark = 1;
  grower.Set_Colour_Limits(p, face.Face_Yhs());
  grower.Set_Ratio(p.GrowRatio);
  grower.noThreshold = 0;
  grower.Grow(candidate.seed[0], candidate.seed[1], -1.0, 0.0, 0.0);

  candidate.size = grower.size;
  std::copy_n(grower.meanYhs, 3, candidate.yhs);
  std::copy_n(grower.sigmaYhs, 3, candidate.sigmaYhs);
  // The scan recognises duplicates by this position together with the size.
  candidate.satPosition[0] = grower.maxSatX;
  candidate.satPosition[1] = grower.maxSatY;
  candidate.center[0] = grower.meanX;
  candidate.center[1] = grower.meanY;
  candidate.defectAspectRatio = grower.aspect;
  candidate.defectFit = grower.fit;
  // One pixel is added on each side, so that clearing also covers the ring just around the region.
  // The box may therefore reach past the image.
  growBox[0] = static_cast<std::int16_t>(grower.minX - 1);
  growBox[1] = static_cast<std::int16_t>(grower.maxX + 1);
  growBox[2] = static_cast<std::int16_t>(grower.minY - 1);
  growBox[3] = static_cast<std::int16_t>(grower.maxY + 1);
}

template <class T>
void RE_Detect<T>::Clear_Grow_Box(JImage8 &growMask) const {
  if (!growMask.isUsable()) return;
  // Clips the widened box: a region touching column 1 has growBox[0] = 0, which becomes 1. If the
  // clipped box is empty, the loops do nothing.
  const std::int32_t x1 = std::max<std::int32_t>(1, growBox[0]);
  const std::int32_t x2 = std::min<std::int32_t>(growMask.width, growBox[1]);
  const std::int32_t y1 = std::max<std::int32_t>(1, growBox[2]);
  const std::int32_t y2 = std::min<std::int32_t>(growMask.height, growBox[3]);
  for (std::int32_t y = y1; y <= y2; ++y)
    for (std::int32_t x = x1; x <= x2; ++x) growMask.at(x, y) = 0;
}

template void RE_Detect<unsigned char>::Grow_Candidate(JImage16 &, JImage8 &, RE_Candidate &, std::int16_t,
                                                       RE_CandidateFace &);
template void RE_Detect<short>::Grow_Candidate(JImage16 &, JImage8 &, RE_Candidate &, std::int16_t,
                                               RE_CandidateFace &);
template void RE_Detect<unsigned char>::Clear_Grow_Box(JImage8 &) const;
template void RE_Detect<short>::Clear_Grow_Box(JImage8 &) const;
