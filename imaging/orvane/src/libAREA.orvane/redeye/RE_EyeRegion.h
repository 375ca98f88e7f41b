// What the eye-pair search reads from and writes into one skin region: the
// face's ranked candidates and prescale in, the pair count, the winning
// pair, its list position and the eye distance out. The skin-region record
// hands its face's fields over and takes the results back.
#pragma once

#include <cstdint>

#include "RE_EyePair.h"

struct RE_EyeRegion {
  const RE_Candidate *candidates = nullptr;
  std::int32_t candidateCount = 0;
  double prescale = 1.0;
  std::int32_t noPairs = 0;
  std::int16_t candidatePairIndex = -1;
  RE_EyePair pair;
  double interEyeDistance = 0.0;
};
