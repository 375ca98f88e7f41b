// A face as the candidate scan sees it: its colour, map and name, and the
// taking of the accepted candidates, which the face ranks and keeps.
#pragma once

#include <cstdint>
#include <ostream>

#include "Face.h"
#include "RE_CandidateFace.h"

class RE_FaceView : public RE_CandidateFace {
 public:
  explicit RE_FaceView(Face &face) : face_(face) {}

  const double *Face_Yhs() const override { return face_.yhs; }
  std::int32_t Face_Map() const override { return face_.map; }
  const char *Region_Name() const override { return face_.Region_Name(); }
  void Set_Candidate_Count(std::int16_t count) override { face_.candidateCount = count; }
  std::int32_t Set_Candidates(RE_Candidate *candidates, std::int16_t count, std::ostream *log) override {
    face_.candidateCount = count;
    return face_.Set_Candidates(candidates, log);
  }

 private:
  Face &face_;
};
