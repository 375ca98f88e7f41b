// The red-eye detector of one picture, over its input sample type (8 or 16
// bits). This part finds the candidates of one region: red peaks, a seed
// at the most saturated red-eye-coloured pixel near each, a defect grown
// from it, measured and scored.
#pragma once

#include <cstdint>
#include <ostream>

#include "JImage.h"
#include "RE_Candidate.h"
#include "RE_CandidateFace.h"

class RE_Parameters;

template <class T>
class RE_Detect {
 public:
  explicit RE_Detect(const RE_Parameters *set) : parameters(set), growBox{0, 0, 0, 0}, redeyeCount(0) {}
  virtual ~RE_Detect() = default;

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
