// The settings of the Citras capability that its operand carries.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvCitrasParams {
  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(101, sigma);
    visitor.i16(102, blockSize);
    visitor.character(103, minAvoidance);
    visitor.i16(104, maxGradient);
    visitor.i16(105, lowGradientThreshold);
    visitor.i16(106, highGradientThreshold);
    visitor.i16(107, minValue);
    visitor.i16(108, maxValue);
  }

  double sigma = 8.25;
  std::int16_t blockSize = 8;
  std::uint8_t minAvoidance = 70;
  std::int16_t maxGradient = 4095;
  std::int16_t lowGradientThreshold = -1;
  std::int16_t highGradientThreshold = -1;
  std::int16_t minValue = 0;
  std::int16_t maxValue = 4095;
};
