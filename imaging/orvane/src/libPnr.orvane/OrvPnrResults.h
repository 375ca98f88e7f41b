// What a Pnr analysis decided for its scene: the noise table to filter by
// (none until the analysis) and whether the scene is noise-reduced.
#pragma once

#include <ostream>

#include "OrvNoiseTable.h"

struct OrvPnrResults {
  OrvNoiseTablePtr noiseTable;
  // Shown by the print; nothing sets it.
  bool userOverride = false;
  bool performPnr = false;
};

// "OrvPnrResults:", the two flags, then the table's print or
// "  noiseTablePtr = NULL".
std::ostream &operator<<(std::ostream &stream, const OrvPnrResults &results);
