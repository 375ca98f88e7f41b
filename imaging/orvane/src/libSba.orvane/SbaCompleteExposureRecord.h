// Copies a frame's program outputs, its dark-cell and hue-class counts and
// the balance settings into the exposure record (the fields the balance
// routine leaves to it).
#pragma once

#include <cstdint>

#include "SbaPcode.h"
#include "SbaRecords.h"

// outputCount must lie in 31 … 135 (the pcode decoding refuses others).
void SbaCompleteExposureRecord(std::int32_t outputCount, const std::int32_t *outputs, const std::int32_t *framePoint,
                               const std::int32_t *aim, const SbaFrameStats *stats, const SbaPcodeParams *params,
                               std::int32_t unused, SbaExposureRecord *record);
