// What an Nra analysis decided for its scene: the noise table to filter by
// (none until the analysis) and whether the scene is noise-reduced.
#pragma once

#include <ostream>

#include "OrvNoiseTable.h"

struct OrvNraResults {
  OrvNoiseTablePtr noiseTable;
  // Read and cleared here; nothing sets it.
  bool userOverride = false;
  bool performNra = false;
};

// "OrvNraResults:", the two flags, then the table's print or
// "  noiseTablePtr = NULL".
std::ostream &operator<<(std::ostream &stream, const OrvNraResults &results);
