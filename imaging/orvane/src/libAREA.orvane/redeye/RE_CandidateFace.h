// What the candidate scan needs of the face of the region it searches: the
// face's colour (the reference of the region grower), the label map the
// region came from, its name for debug files, and the face's taking of the
// accepted candidates, which it ranks and copies.
#pragma once

#include <cstdint>
#include <ostream>

class RE_Candidate;

class RE_CandidateFace {
 public:
  virtual ~RE_CandidateFace() = default;
  // Lightness, hue and saturation of the face's mean colour.
  virtual const double *Face_Yhs() const = 0;
  // Label map 1 or 2 that holds the region.
  virtual std::int32_t Face_Map() const = 0;
  // "map_<m>_label_<l>".
  virtual const char *Region_Name() const = 0;
  virtual void Set_Candidate_Count(std::int16_t count) = 0;
  // Ranks and copies the first `count` candidates; 0, or negative when the
  // copy cannot be made.
  virtual std::int32_t Set_Candidates(RE_Candidate *candidates, std::int16_t count, std::ostream *log) = 0;
};
