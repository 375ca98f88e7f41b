// The lens-falloff correction's settings: a cos^4 light loss of `stops`
// at the frame corner, corrected in code values of `scale` a decade up to
// `max`, only for scenes whose exposure level lies within the range.
#pragma once

#include <cstdint>
#include <limits>
#include <ostream>

struct OrvFalloffParams {
  std::int32_t scale = 4095;
  std::int32_t max = 4095;
  float stops = 0.5f;
  float exposure_min = -std::numeric_limits<float>::max();
  float exposure_max = std::numeric_limits<float>::max();
  // The scene's level, set by the analysis.
  float exposure_level = 0.0f;
};

static_assert(sizeof(OrvFalloffParams) == 24, "six 32-bit words");

// Whether the correction runs: a positive scale, more than a float's
// epsilon of stops and the level within the exposure range.
bool orvRunFalloff(const OrvFalloffParams &params);

// "OrvFalloffParams:" and one line a setting.
std::ostream &operator<<(std::ostream &stream, const OrvFalloffParams &params);
