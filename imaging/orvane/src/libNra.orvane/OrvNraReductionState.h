// What the Nra facade tells of its scene's reduction: the noise table of
// the analysis (shared), the user-override flag and whether the scene is
// noise-reduced. The archive path's debug text reads it.
#pragma once

#include "OrvNoiseTable.h"

struct OrvNraReductionState {
  OrvNoiseTablePtr noiseTable;
  bool firstFlag = false;
  bool reductionUsed = false;
};
