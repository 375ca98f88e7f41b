// A fine histogram summed into coarse bins of `binFactor` fine bins each,
// with the running sums; returns the total (the last running sum).
#pragma once

#include <cstdint>

std::int32_t draRebin(const std::int32_t *hist, std::int32_t binFactor, std::int32_t nLargeBins,
                      std::int32_t *largeHist, std::int32_t *cumHist);
