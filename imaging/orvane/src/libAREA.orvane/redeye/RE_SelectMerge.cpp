/*
 * Joins regions that touch along enough of their border and have similar mean colours. It counts
 * the contacts between labels in the map, turns the counts into border fractions, adds the colour
 * distances, and unites each pair that meets both limits in a label set. The roots of that set are
 * then written to the region list and into the map, so each stage needs the one before it
 * complete.
 */
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <new>
#include <vector>

#include "Label_Connected_Regions.h"
#include "RE_Parameters.h"
#include "RE_Select.h"

// The list keeps its length: an absorbed region stays in place with area 0 and a mergeRoot naming
// its survivor, which Find_All_Faces uses to skip it. With no regions, no parameters or an
// unusable map nothing is changed and the result is 0.
std::int32_t RE_Select::Merge_Skin_Regions(JImage16 &labelMap, RE_SkinRegion *regions, std::int32_t count,
                                           std::ostream *log) {
  if (log != nullptr) *log << "\n\n\n Merge_Skin_Regions()";
  const std::int32_t N = std::max<std::int32_t>(count, 0);
  if (N == 0 || parameters == nullptr || !labelMap.isUsable()) return 0;
  // Index 0 stands for the background, so labels 1..N index the tables directly.
  const std::size_t side = static_cast<std::size_t>(N) + 1;
  std::vector<std::int32_t> A;
  std::vector<double> F, D;
  RE_LabelSet sets;
  try {
    A.assign(side * side, 0);
    F.assign(side * side, 0.0);
    D.assign(side * side, 0.0);
    sets.parent.reserve(side);
    sets.count.reserve(side);
  } catch (const std::bad_alloc &) {
    return -1;
  }
  const auto at = [side](std::int32_t i, std::int32_t j) { return static_cast<std::size_t>(i) * side + j; };
  // Contacts of each region with its eight neighbours; labels beyond the
  // list (left by the labelling) take no part.
  for (std::int32_t y = 2; y < labelMap.height; ++y)
    for (std::int32_t x = 2; x < labelMap.width; ++x) {
      // The loops leave out the outermost rows and columns, so all eight neighbours of a pixel
      // exist.
      const std::int32_t i = labelMap.at(x, y);
      if (i <= 0 || i > N) continue;
      for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const std::int32_t j = labelMap.at(x + dx, y + dy);
          // The diagonal counts a region's contacts with itself: a solid 3 x 3 region gives 4 x 3
          // + 4 x 5 + 8 = 40.
          if (j >= 0 && j <= N) ++A[at(i, j)];
        }
    }
  const auto distance = [regions](std::int32_t a, std::int32_t b) {
    const double *p = regions[a].face.lst, *q = regions[b].face.lst;
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
  };
  for (std::int32_t e = 1; e <= N; ++e)
    for (std::int32_t j = 0; j <= N; ++j) {
      // A region without inner contacts (one pixel, or only on the map's
      // edge) shares nothing with its neighbours.
      const std::int32_t inner = A[at(e, e)];
      const double fraction = inner != 0 ? static_cast<double>(A[at(e, j)]) / inner : 0.0;
      // Both halves are written, and the later e overwrites the earlier. For i < k the value that
      // stays is therefore k's contacts with i over k's inner contacts, for example 12 / 40 = 0.3.
      F[at(j, e)] = F[at(e, j)] = fraction;
      if (j >= 1) D[at(j, e)] = D[at(e, j)] = distance(j, e);
    }
  for (std::int32_t i = 1; i <= N; ++i) {
    sets.add();
    regions[i].mergePartner = static_cast<std::int16_t>(i);
  }
  // Pairs are judged by the original colours, which are not averaged after a merge. Region 3 can
  // thus join 1 through 2 even if 3 and 1 alone would fail the limits.
  for (std::int32_t k = N; k >= 2; --k)
    for (std::int32_t i = k - 1; i >= 1; --i)
      if (F[at(i, k)] >= parameters->MinMergeFraction && D[at(i, k)] <= parameters->MaxMergeColorDistance) {
        Merge_Labels(sets, k, i);
        regions[k].mergePartner = static_cast<std::int16_t>(i);
        regions[i].mergePartner = static_cast<std::int16_t>(k);
      }
  std::vector<std::int16_t> rootOf(side, 0);
  for (std::int32_t L = 1; L <= N; ++L) {
    RE_SkinRegion &region = regions[L];
    const std::int32_t r = sets.root(L);
    const std::int32_t p = region.mergePartner;
    region.mergeRoot = static_cast<std::int16_t>(r);
    rootOf[static_cast<std::size_t>(L)] = static_cast<std::int16_t>(r);
    // A region that merged with nothing is its own partner and gets the diagonal values: distance
    // 0, and fraction 1 if it has inner contacts.
    region.mergeFraction = F[at(p, L)];
    region.mergeColorDistance = D[at(p, L)];
    if (r != L) {
      if (log != nullptr)
        *log << "\n Region " << std::setw(7) << L << " is being merged into region " << std::setw(7) << r;
      regions[r].face.area += region.face.area;
      region.face.area = 0;
    }
  }
  // A label beyond the list is no region: clamped onto the last region it
  // would add foreign pixels to that region's mask.
  for (std::int32_t i = 0; i < labelMap.planeSamples; ++i) {
    const std::int32_t v = labelMap.samples[i];
    labelMap.samples[i] = v >= 1 && v <= N ? rootOf[static_cast<std::size_t>(v)] : 0;
  }
  return 0;
}
