// Fills a pcode's zone items and histograms from a frame's sample planes
// (R, G, B, N, GM, ILL, hue, saturation, two planes of mask bits) before
// its programs run.
#pragma once

#include <cstdint>

#include "SbaPcode.h"

// 0, −22 for an item kind outside 0 … 11, −7 for one met while
// accumulating, −21 for a channel the item cannot read, −112 for a
// histogram or table the pcode or the run does not hold.
std::int32_t SbaZoneStatistics(SbaPcodeProgram *program, const std::int16_t *planes, std::int32_t weightSelector);
