// The host's colour-correction record: every item is four signed 16-bit
// words, one per lane (lane j serves the samples at positions 4k + j of a
// plane; the one-by-one tail uses lane 0). 120 bytes with the same layout in
// every build, as it holds no pointer.
#pragma once

#include <cstddef>
#include <cstdint>

struct PIColorCorrectParams {
  using Lanes = std::int16_t[4];
  // Row o, column i: the weight of input channel i (red, green, blue) in
  // output channel o; a table value v counts c x v / 65536.
  Lanes coefficients[3][3];
  // The fixed-point clamp's constants 0x8000, 0x7003, 0xF003, written into
  // the record by every correction (a host may read them back).
  Lanes kernelConstants[3];
  // Added to output red, green, blue, in output units.
  Lanes offsets[3];
};

static_assert(offsetof(PIColorCorrectParams, coefficients) == 0, "PIColorCorrectParams layout");
static_assert(offsetof(PIColorCorrectParams, kernelConstants) == 72, "PIColorCorrectParams layout");
static_assert(offsetof(PIColorCorrectParams, offsets) == 96, "PIColorCorrectParams layout");
static_assert(sizeof(PIColorCorrectParams) == 120, "PIColorCorrectParams layout");
