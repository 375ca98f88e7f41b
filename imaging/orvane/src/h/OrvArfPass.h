// One pass of the Arf filter as its operand carries it (tags 201 to 208).
// The defaults are the pass a tag stream starts from when it leaves fields
// out.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvArfPass {
  void fields(OrvFieldVisitor &visitor) {
    visitor.i32(201, dir);
    visitor.i16(202, maxGradient);
    visitor.f64(203, nGradientStops);
    visitor.i16(204, stopValue);
    visitor.i16(205, lowGradientThreshold);
    visitor.i16(206, highGradientThreshold);
    visitor.f64(207, maxBlurring);
    visitor.f64(208, minBlurring);
  }

  // 1 left to right, 2 right to left, 3 top to bottom, 4 bottom to top.
  std::int32_t dir = 1;
  std::int16_t maxGradient = 4095;
  double nGradientStops = 4.27;
  std::int16_t stopValue = 188;
  std::int16_t lowGradientThreshold = -1;
  std::int16_t highGradientThreshold = -1;
  double maxBlurring = 0.95;
  double minBlurring = 0.0;
};
