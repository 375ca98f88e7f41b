// The frame statistics of one balance pass: per-region statistics of the
// six channels relative to the aim, the class map of textured and hue-class
// cells, histograms reduced to percentiles, centres and modes, edge strips,
// dark cells and the subject density, all into the caller's SbaFrameStats.
#pragma once

#include <cstdint>

#include "SbaPcode.h"
#include "SbaRecords.h"

// 0; 6300 for a parameter-set selector other than 1, 2, 4, 8; 6304 without
// histogram storage; 6301 when a requested centre finds no bin of two
// samples. In the first pass (kind 1) no histogram is gathered.
std::int32_t SbaAnalyzeFrame(const std::int16_t *planes, const std::int32_t *aim, std::int32_t orientation,
                             std::int32_t sceneCode, std::int32_t passKind, std::int32_t selector,
                             const SbaStatsRequest *request, const SbaPcodeParams *params,
                             const SbaFOSResults *fosResults, SbaFrameStats *stats);
