// The tone table that keeps the mid-tones between the two fixed points and
// maps the effective range onto the paper range through the lighting's
// shadow and highlight curves. `table` holds `entries` values; entries past
// maxValue, and indexes that unchecked settings would put outside the
// table, are not written.
#pragma once

#include <cstdint>

#include "OrvDraParams.h"

void keepMidPtLut(const OrvDraParams &params, std::int32_t lightingType, std::int16_t effMin, std::int16_t effMax,
                  std::int16_t *table, std::int32_t entries);
