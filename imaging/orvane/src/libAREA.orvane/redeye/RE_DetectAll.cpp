/*
 * Runs the detector over the promising faces of a region list, then settles the pairs against each
 * other. Each chosen region goes through Detect_Region, which leaves its verdict in the region
 * itself. Elimination and ranking follow only after the whole loop, because both compare regions
 * with one another. A cancel or a status of 1 withdraws the verdicts of the whole list, while -1
 * returns with those reached so far.
 */
#include <algorithm>
#include <fstream>

#include "RE_Detect.h"
#include "RE_DetectFiles.h"
#include "RE_Parameters.h"
#include "RE_Progress.h"
#include "RE_SkinRegion.h"

namespace RE_DetectAll_file {

// A cancelled detection has neither eliminated nor ranked its pairs, so
// none of them may be taken for a result.
void dropResults(RE_SkinRegion *regions, std::int32_t last) {
  for (std::int32_t r = 1; r <= last; ++r) regions[r].isRedeye = 0;
}

}  // namespace RE_DetectAll_file

template <class T>
std::int16_t RE_Detect<T>::Detect_All_Redeyes(const JImage<T> &picture, RE_SkinRegion *regions,
                                              const RE_Select &selector, RE_Progress *progress) {
  redeyeCount = 0;
  if (parameters == nullptr || regions == nullptr) return -1;
  const RE_Parameters &p = *parameters;
  std::ofstream file;
  RE_Detect_Open_Log(p, picture.name, file, true);
  std::ostream *const log = file.is_open() ? &file : nullptr;
  if (log != nullptr) *log << "\n\n" << "********* Detecting All Redeyes *********" << "\n";

  // Neither the parameter nor the real list length may be exceeded. Entry 0 is not a face but the
  // head of the ranking, so the loops start at 1.
  const std::int32_t last = std::min<std::int32_t>(p.MaxSkinRegions, RE_SkinRegion::List_Size(regions));
  const auto promising = [&](const RE_SkinRegion &region) {
    return region.face.discriminant >= p.MinFaceDiscriminant && region.face.rank <= p.MaxBestSkinRegions;
  };
  std::int32_t total = 0;
  // The total serves the progress report alone and uses the same test as the main loop, so the
  // last report reads total of total.
  if (progress != nullptr)
    for (std::int32_t r = 1; r <= last; ++r) total += promising(regions[r]) ? 1 : 0;

  std::int32_t started = 0;
  for (std::int32_t r = 1; r <= last; ++r) {
    RE_SkinRegion &region = regions[r];
    if (!promising(region)) continue;
    ++started;
    if (progress != nullptr && (progress->Cancelled() || progress->Report("Detecting eyes", started, total))) {
      RE_DetectAll_file::dropResults(regions, last);
      return 1;
    }
    const std::int16_t status = Detect_Region(picture, region, selector, log, progress);
    // Regions not yet reached are cleared too, so no verdict from an earlier run survives.
    if (status == 1) RE_DetectAll_file::dropResults(regions, last);
    if (status != 0) return status;
    if (log != nullptr) {
      *log << (region.isRedeye == 0 ? "\n\n No Redeye Found ???" : "\n\n Redeye Found !!!") << "\n";
      *log << "\n\n";
      region.Print(*log) << "\n";
    }
  }
  // Elimination goes first, so that a pair which loses its eye to another region is no longer
  // marked when the ranking is made.
  Eliminate_Inconsistent_Pairs(regions, log);
  Rank_Results(regions);
  return 0;
}

template std::int16_t RE_Detect<unsigned char>::Detect_All_Redeyes(const JImage<unsigned char> &, RE_SkinRegion *,
                                                                   const RE_Select &, RE_Progress *);
template std::int16_t RE_Detect<short>::Detect_All_Redeyes(const JImage<short> &, RE_SkinRegion *, const RE_Select &,
                                                           RE_Progress *);
