// Gaussian smoothing of `count` values (at least 1) with half-width
// R(sigma × smoothingSizeFactor) taps on each side: the values padded with
// copies of the first and the last, the unnormalised taps summed in
// extended precision and stored as floats. `destination` may be `source`;
// the padded copy and the taps go to the results' smoothing buffers.
#pragma once

#include <cstdint>

#include "OrvCnaParams.h"
#include "OrvCnaResults.h"

// The widest half-width that settings passing validation ask for (sigma 50,
// size factor 10); wider requests from unchecked settings are cut to it, so
// the buffers sized for valid settings always suffice.
constexpr std::int32_t kCnaMaxHalfWidth = 500;

std::int32_t cnaHalfWidth(const OrvCnaParams &params, float sigma);

void cnaSmoothHistogram(const OrvCnaParams &params, OrvCnaResults &results, const float *source, std::int32_t count,
                        float sigma, float *destination);
