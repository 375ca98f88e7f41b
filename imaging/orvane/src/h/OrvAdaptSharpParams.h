// The adaptive-sharpening settings that its operand carries (the record's
// error code stays behind).
#pragma once

#include <cstdint>
#include <string>

#include "OrvFieldVisitor.h"

struct OrvAdaptSharpParams {
  void fields(OrvFieldVisitor &visitor) {
    visitor.text(100, key);
    visitor.text(101, version);
    visitor.i16(103, lowGradientThreshold);
    visitor.i16(104, highGradientThreshold);
    visitor.i16(105, maxGradient);
    visitor.f64(106, sigma);
    visitor.f64(107, minSharpeningFactor);
    visitor.f64(108, maxSharpeningFactor);
    visitor.f64(109, minSnr);
    visitor.f64(110, maxSnr);
    visitor.i16(111, morphWindowSize);
    visitor.f64(112, morphSlope);
    visitor.f64(113, highPassGain);
    visitor.i16(114, noiseBlockSize);
    visitor.i16(115, minValue);
    visitor.i16(116, maxValue);
    visitor.i32(117, toneDiffDelta);
  }

  std::string key;
  std::string version;
  std::int16_t lowGradientThreshold = 0;
  std::int16_t highGradientThreshold = 0;
  std::int16_t maxGradient = 0;
  double sigma = 0;
  double minSharpeningFactor = 0;
  double maxSharpeningFactor = 0;
  double minSnr = 0;
  double maxSnr = 0;
  std::int16_t morphWindowSize = 0;
  double morphSlope = 0;
  double highPassGain = 0;
  std::int16_t noiseBlockSize = 0;
  std::int16_t minValue = 0;
  std::int16_t maxValue = 0;
  std::int32_t toneDiffDelta = 0;
  std::int32_t errorCode = 0;
};
