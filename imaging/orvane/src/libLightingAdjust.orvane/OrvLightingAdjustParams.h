// The lighting adjustment's settings: the biases' offsets and coefficients,
// the scalar of the centre peak, and the histogram's percentile, scale and
// size.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct OrvLightingAdjustParams {
  std::string key = "lightingAdjust-default";
  std::string version = "09-05-2003";
  // The line of the first value that did not read; 0 when all read.
  std::int16_t errorLine = 0;
  float backlitOffset = 50.0f;
  float backlitCoeff = 0.05f;
  float frontlitOffset = -50.0f;
  float frontlitCoeff = -0.04f;
  float backlitScalar = 1.25f;
  // In percent, 0 to 100.
  std::int16_t cumDenFrameMax = 100;
  // Code values per bin.
  std::int16_t histScale = 25;
  // Number of bins, 1 to 32767 as read.
  std::int32_t histSize = 400;
};

// "OrvLightingAdjustParams:" and one line a field.
std::ostream &operator<<(std::ostream &stream, const OrvLightingAdjustParams &params);
// The eight numbers alone, one line each, as the parameter file's dump
// shows them.
std::ostream &printLightingAdjustNumbers(std::ostream &stream, const OrvLightingAdjustParams &params);
