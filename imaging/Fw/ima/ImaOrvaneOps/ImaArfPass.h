// One directional pass of the Arf filter: the direction it runs in, and
// the settings of the blur table that turns a guide difference into a
// blend weight (full blur up to the low gradient threshold, a raised
// cosine down to the high one, the minimum beyond).
#pragma once

#include <cstdint>

enum ImaArfDirection : std::int32_t { LEFT_TO_RIGHT = 1, RIGHT_TO_LEFT = 2, TOP_TO_BOTTOM = 3, BOTTOM_TO_TOP = 4 };

struct ImaArfPass {
  ImaArfDirection dir = LEFT_TO_RIGHT;
  std::int16_t maxGradient = 4095;
  double nGradientStops = 4.27;
  std::int16_t stopValue = 188;
  std::int16_t lowGradientThreshold = -1;
  std::int16_t highGradientThreshold = -1;
  double maxBlurring = 0.95;
  double minBlurring = 0.0;
};
