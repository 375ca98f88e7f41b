// The regions of a segmented map by size: every 8-connected set of equal
// samples of plane 1 is a region; regions below a pixel count are cleared
// and the rest numbered 1, 2, ... by decreasing area, the largest
// maxRegions - 1 kept.
#pragma once

#include <cstdint>

#include "JImage.h"

// The number of labels in use afterwards, 0 included (at most maxRegions,
// which counts as at least 1); sets maxValue to that number - 1 and levels
// to match. -1, and the map unchanged, when the working tables cannot be
// made.
std::int32_t labelRegionsBySize(JImage16 &map, std::int32_t minPixels, std::int32_t maxRegions);
