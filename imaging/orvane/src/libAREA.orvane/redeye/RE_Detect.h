// The red-eye detector of one picture, over its input sample type (8 or 16
// bits). Per promising face it cuts the face out, brings it to the standard
// eye distance, finds red peaks and grows candidates from them (a seed at
// the most saturated red-eye-coloured pixel near each peak), pairs them
// against the eye templates, lets the face verifier confirm the best pairs
// and decides on the result; then it drops pairs that contradict each other
// and ranks the regions.
#pragma once

#include <cstdint>
#include <ostream>

#include "JImage.h"
#include "RE_Candidate.h"
#include "RE_CandidateFace.h"

class RE_Parameters;
class RE_Progress;
class RE_Select;
class RE_SkinRegion;

template <class T>
class RE_Detect {
 public:
  explicit RE_Detect(const RE_Parameters *set) : parameters(set), growBox{0, 0, 0, 0}, redeyeCount(0) {}
  virtual ~RE_Detect() = default;

  // Every promising face of the list (regions 1..MaxSkinRegions): 0 done;
  // 1 cancelled or a skin map could not be cut, and then no region is left
  // claiming red eyes; -1 an image could not be made, the regions done so
  // far keeping their results.
  std::int16_t Detect_All_Redeyes(const JImage<T> &picture, RE_SkinRegion *regions, const RE_Select &selector,
                                  RE_Progress *progress);
  // One skin region; status as above.
  std::int16_t Detect_Region(const JImage<T> &picture, RE_SkinRegion &region, const RE_Select &selector,
                             std::ostream *log, RE_Progress *progress);
  // A region of interest the caller has cut out, whose region record was
  // initialised for the whole of it: its candidates only, no eye pair. 0,
  // or -1 when an image cannot be made.
  std::int16_t Detect_In_Region(JImage<T> &roi, RE_SkinRegion &region);
  // Of two regions claiming the same eye the less sure loses it; the count
  // of eliminations. Sets redeyeCount.
  std::int32_t Eliminate_Inconsistent_Pairs(RE_SkinRegion *regions, std::ostream *log);
  // Links the regions with a sure enough pair from entry 0 by falling
  // score; the number ranked.
  std::int32_t Rank_Results(RE_SkinRegion *regions);
  // The region's pair (unless `withPair` is false) and its face's
  // candidates back in picture pixels, from the detection image's offset
  // `pad` and the face's box and prescale.
  static void Map_Back(RE_SkinRegion &region, std::int32_t pad, std::int16_t pictureWidth,
                       std::int16_t pictureHeight, bool withPair = true);
  // isRedeye and compositeDiscriminant of a region whose pair was found.
  void Decide(RE_SkinRegion &region) const;

  // Automatic form: the peaks of a region's face ellipse. w is the
  // morphology margin, B the offset of the masks in the detection image,
  // (x0, y0) the detection position of the peak image's first sample. The
  // result image (255 at accepted seeds) is the caller's; null on failure.
  JImage8 *Redeye_Candidates(JImage16 &image, const JImage8 &skin, const JImage8 &ellipse, const JImage16 &peaks,
                             RE_CandidateFace &face, std::int32_t w, std::int32_t B, std::int32_t x0,
                             std::int32_t y0, std::ostream *log);
  // Manual form: the whole detection image, masks and peak image of its
  // size.
  JImage8 *Redeye_Candidates(JImage16 &image, const JImage8 &skin, const JImage8 &ellipse, const JImage16 &peaks,
                             RE_CandidateFace &face, std::ostream *log);
  // Grows the candidate from its seed and copies the grower's measures.
  void Grow_Candidate(JImage16 &image, JImage8 &growMask, RE_Candidate &candidate, std::int16_t mark,
                      RE_CandidateFace &face);
  // The last grown region's box, clipped to the mask, back to 0.
  void Clear_Grow_Box(JImage8 &growMask) const;

  const RE_Parameters *parameters;
  // First column, last column, first row, last row.
  std::int16_t growBox[4];
  std::int16_t redeyeCount;

 private:
  struct Scan;
  JImage8 *scanCandidates(const Scan &scan);
};
