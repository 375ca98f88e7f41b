// The Shasta capability's results: the tone-scale generator's, then the
// measures and the outcome of the low-contrast shift.
#pragma once

#include <cstdint>
#include <ostream>

#include "ShastaResults.h"

struct OrvShastaResults : ShastaResults {
  // Spread between the 99 % and 75 % points of avgHistogram, in bins.
  std::int32_t cumDen99_75 = 0;
  // The shift's four weights, each 0 to 1.
  double cumDenWgt = 0;
  double highlightWgt = 0;
  double fleshWgt = 0;
  double satWgt = 0;
  // Code values taken off the neutral balance.
  std::int32_t lowContrastShift = 0;
};

// The ShastaResults printout, "OrvShastaResults:", the shift and its
// measures one a line, and an empty line.
std::ostream &operator<<(std::ostream &stream, const OrvShastaResults &results);
