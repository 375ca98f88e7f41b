// The image position of patch pixel (row k, column l) under a warp, in
// single precision.
#pragma once

#include "FDWarpList.h"

struct FDImagePoint {
  float row = 0.0f;
  float column = 0.0f;
};

FDImagePoint mapPatchPoint(float l, float k, const FDWarp &warp);
