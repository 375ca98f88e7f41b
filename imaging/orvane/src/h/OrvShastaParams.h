// The Shasta capability's settings: the tone-scale generator's, then the
// eleven thresholds of its low-contrast shift (one table: name, default;
// the parameter-file keys are the names lower-cased).
#pragma once

#include <cstdint>
#include <ostream>

#include "ShastaParams.h"

#define ORV_SHASTA_THRESHOLDS(X)         \
  X(maxShift, 0)                         \
  X(cumDen99_75Thresh1, 89)              \
  X(cumDen99_75Thresh2, 89)              \
  X(avgCumExtHighlightThresh1, 1500)     \
  X(avgCumExtHighlightThresh2, 1750)     \
  X(avgCumExtHighlightThresh3, 1950)     \
  X(avgCumExtHighlightThresh4, 2000)     \
  X(fleshThresh1, -41)                   \
  X(fleshThresh2, 0)                     \
  X(satThresh1, 50)                      \
  X(satThresh2, 70)

struct OrvShastaParams : ShastaParams {
#define ORV_SHASTA_MEMBER(name, value) std::int32_t name = value;
  ORV_SHASTA_THRESHOLDS(ORV_SHASTA_MEMBER)
#undef ORV_SHASTA_MEMBER
};

// The ShastaParams printout, "OrvShastaParams:", one line "<name> = <value>"
// per threshold and an empty line.
std::ostream &operator<<(std::ostream &stream, const OrvShastaParams &params);
