// The shared walk of fastAdd and fastSubtract: both operands must have the
// destination's size; each row goes through one COptimize row routine,
// whose thrown text becomes a "Dimension mismatch" error.
#pragma once

#include <string>

#include "COptimize.h"
#include "IemError.h"
#include "IemTPlane.h"
#include "iemFormat.h"

template <class RowRoutine>
void pfdRowwise(const IemTPlane<short> &a, const IemTPlane<short> &b, IemTPlane<short> &destination,
                const char *file, RowRoutine routine) {
  if (!a.isValid() || !b.isValid() || !destination.isValid())
    throw IemError(IemErrEmptyObject, "A plane has no samples.", file, __LINE__);
  const auto sameSize = [&](const IemTPlane<short> &plane, const char *name) {
    if (plane.getRows() == destination.getRows() && plane.getCols() == destination.getCols()) return;
    throw IemError(IemErrDimensionMismatch,
                   iemFormat("%s: (%d x %d) vs. rDstPlane: (%d x %d)", name, plane.getRows(), plane.getCols(),
                             destination.getRows(), destination.getCols()),
                   file, __LINE__);
  };
  sameSize(a, "rSrc1Plane");
  sameSize(b, "rSrc2Plane");
  const COptimize rows;
  try {
    for (std::int32_t row = 0; row < destination.getRows(); ++row)
      (rows.*routine)(a.getRow(row), b.getRow(row), destination.getRow(row), destination.getCols());
  } catch (const char *text) {
    throw IemError(IemErrDimensionMismatch, text, file, __LINE__);
  }
}
