// What the lighting analysis found: the shifts given and adjusted, the
// neutral histogram and its statistics, and the two biases.
#pragma once

#include <cstdint>
#include <ostream>

#include "OrvLightingAdjustHistogram.h"

struct OrvLightingAdjustResults {
  std::int16_t inputRedShift = 0;
  std::int16_t inputGreenShift = 0;
  std::int16_t inputBlueShift = 0;
  std::int16_t outputRedShift = 0;
  std::int16_t outputGreenShift = 0;
  std::int16_t outputBlueShift = 0;
  OrvLightingAdjustHistogram histogram;
  std::int16_t frameNeuMax = 0;
  std::int16_t cumDen10Pred = 0;
  std::int16_t region5NeuMax = 0;
  std::int16_t region5NeuAvg = 0;
  std::int16_t contrast = 0;
  float ht5x5a_8 = 0;
  float cont_ht5x5a = 0;
  std::int32_t biasFL = 0;
  std::int32_t biasBL = 0;
};

// "OrvLightingAdjustResults:", one line a value, then the histogram.
std::ostream &operator<<(std::ostream &stream, const OrvLightingAdjustResults &results);
