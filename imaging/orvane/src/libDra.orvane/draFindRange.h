// The low and high ends (code values) of one histogram's tonal range, from
// its coarse bins, their running sums and its total: the searches start
// where the running sum passes a share of the pixels and walk outward
// while neighbouring bins hold more than a small share.
#pragma once

#include <cstdint>

#include "OrvDraParams.h"

void draFindRange(const OrvDraParams &params, const std::int32_t *largeHist, const std::int32_t *cumHist,
                  std::int32_t nLargeBins, std::int32_t total, std::int16_t &low, std::int16_t &high);
