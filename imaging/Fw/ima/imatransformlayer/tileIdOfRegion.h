// The tile id (column, row) at the resolution a region selects in its
// space: its selected pixel counts; 0 by 0 without region.
#pragma once

#include <cstdint>

#include "ImaTileId.h"
#include "ImaXyCoordSpace.h"
#include "ImaXyRegion.h"

inline ImaTileId tileIdOfRegion(std::int32_t column, std::int32_t row, const ImaXyRegion *region) {
  if (region == nullptr || region->getXyCoordSpace().isNull()) return ImaTileId(column, row);
  const ImaXyCoordSpace::Resolution &selected = region->getXyCoordSpace()->getSelectedResolution();
  return ImaTileId(column, row, static_cast<std::int32_t>(selected.x.samples),
                   static_cast<std::int32_t>(selected.y.samples));
}
