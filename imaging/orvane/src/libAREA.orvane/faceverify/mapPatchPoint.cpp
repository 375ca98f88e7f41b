/*
 * Applies the warp's matrix and scale, then its translation; column l is passed before row k.
 */
#include "mapPatchPoint.h"

FDImagePoint mapPatchPoint(float l, float k, const FDWarp &warp) {
  const float s = warp.scale;
  const std::array<float, 4> &m = warp.matrix;
  return FDImagePoint{warp.translation[0] + s * (k * m[0] + l * m[1]),
                      warp.translation[1] + s * (k * m[2] + l * m[3])};
}
