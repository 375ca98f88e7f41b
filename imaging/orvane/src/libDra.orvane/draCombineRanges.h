// The effective range of a frame from its luminance range and its edge
// range (either may be missing: -1): their union bounded by the paper
// range, or their weighted mean.
#pragma once

#include "OrvDraParams.h"
#include "OrvDraResults.h"

// Reads lumMin … edgeMax of `results` and writes effMin and effMax.
void draCombineRanges(const OrvDraParams &params, OrvDraResults &results);
