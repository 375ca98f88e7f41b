// The coarse tone scale on one side of the pivot bucket p: walking away
// from p, each step's slope is the input density over the target density
// (bounded by the slope limits) at the target position reached, so that
// the input's distribution lands on the target's. T[p] = p.
#pragma once

#include <cstdint>

#include "OrvCnaParams.h"

void cnaToneScaleBelowPivot(const OrvCnaParams &params, const float *inputDensity, const float *target,
                            std::int32_t p, std::int32_t m, std::int32_t nB, float *toneScale);
void cnaToneScaleAbovePivot(const OrvCnaParams &params, const float *inputDensity, const float *target,
                            std::int32_t p, std::int32_t m, std::int32_t nB, float *toneScale);
