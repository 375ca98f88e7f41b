// The bins of a frame's neutral values: counts, their number, the bin
// width in code values and the number of samples counted.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

struct OrvLightingAdjustHistogram {
  std::vector<std::int32_t> bins;
  std::int32_t numBins = 0;
  std::int32_t scale = 0;
  std::int32_t total = 0;
};

// "OrvLightingAdjustHistogram:", size, scale and the bins (from dump level
// 4 on: right-aligned in 4 characters, ten to a line).
std::ostream &operator<<(std::ostream &stream, const OrvLightingAdjustHistogram &histogram);
