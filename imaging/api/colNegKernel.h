// The colour-negative correction: each pixel of three 16-bit planes (red,
// green, blue, one after the other) is looked up in a table (index = the
// sample's low 14 bits) and put through a 3 x 3 matrix with offsets, in
// place. The samples of whole groups of four positions are computed in
// 16-bit fixed point, lane by lane, and clamped to 0..4092; the
// (width mod 4) x height samples at the end of each plane, one by one in
// floating point from the unsigned 32-bit entries, clamped to 0..4095. The
// two forms are the hosts' stored results and are kept as they are.
#pragma once

#include <cstdint>

#include "PIColorCorrectParams.h"

enum class ColNegKernelMode {
  // Lane by lane in plain C++: the reference of the fixed-point steps.
  Portable,
  // Eight samples per step with SSE2 (the portable form where the build
  // has no SSE2); the same results.
  Simd,
};

// The table holds at least 16,384 entries. Writes the clamp's constants
// into `params`, as hosts have always found them there; its other items are
// read once at the start. Nothing is kept between calls, so calls on
// different planes may run at the same time. Width or height 0 or less
// reads and writes nothing.
void colNegKernel(std::uint16_t *planes, std::int32_t width, std::int32_t height, PIColorCorrectParams &params,
                  const std::uint32_t *table, ColNegKernelMode mode = ColNegKernelMode::Simd);

// Whether ColNegKernelMode::Simd runs SSE2 code in this build.
bool colNegKernelHasSimd();
