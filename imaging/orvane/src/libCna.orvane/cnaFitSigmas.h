// The spread fit of one side of the pivot: the spread (in buckets) of a
// coarse histogram, a target spread bounded by the side's mean sigma and
// gain, and the histogram blurred and rescaled about the pivot bucket so
// that its spread becomes the target (`fitted`, nB counts). Uses the
// results' fit and smoothing buffers.
#pragma once

#include <cstdint>

#include "OrvCnaParams.h"
#include "OrvCnaResults.h"

void cnaFitSigmas(const OrvCnaParams &params, OrvCnaResults &results, const std::int32_t *coarse, std::int32_t nB,
                  std::int32_t pivotBucket, float meanSigma, float gain, float &inSigma, float &outSigma,
                  std::int32_t *fitted);

// The single-precision square root of the processor's SSE instruction.
float cnaSqrt(float value);
