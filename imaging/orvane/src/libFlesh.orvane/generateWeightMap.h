// The centre weights of the flesh analysis: a Gaussian over the analysed
// window, 1000 at the frame's centre and 1000 × axialProb at the middle of
// each edge of the unclipped frame, in integer thousandths.
#pragma once

#include <cstdint>

#include "FleshParams.h"
#include "IemTPlane.h"

// The margin cut from each side of a dimension of n pixels.
std::int32_t fleshMargin(std::int32_t n, double clipAmount);

// 0 success; -1 axialProb not above 0 (or not a number); -2 a spread of 0
// (axialProb 1) or an axialProb above 1, which has no spread; -5 `map`
// exists with another size. The map is made when it does not exist.
std::int16_t generateWeightMap(std::int32_t rows, std::int32_t cols, const FleshParams &params,
                               IemTPlane<short> &map);
