// The adaptive-sharpening settings that its operand carries (the record's
// error code stays behind).
#pragma once

#include <cstdint>
#include <ostream>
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
  // The defaults are settings the sharpening accepts as they are.
  std::int16_t lowGradientThreshold = -1;
  std::int16_t highGradientThreshold = 2100;
  std::int16_t maxGradient = 22501;
  double sigma = 0.9;
  double minSharpeningFactor = 2.0;
  double maxSharpeningFactor = 3.5;
  double minSnr = 0.4;
  double maxSnr = 2.0;
  std::int16_t morphWindowSize = 5;
  double morphSlope = 2.1;
  double highPassGain = 0.0;
  std::int16_t noiseBlockSize = 7;
  std::int16_t minValue = 0;
  std::int16_t maxValue = 4095;
  // The slope half-width of the neutral noise table, used when the
  // caller asks for it.
  std::int32_t toneDiffDelta = 17;
  // 0, or the line of the first value that did not read from a file.
  std::int16_t errorCode = 0;
};

// "OrvAdaptSharpParams:" and one "  <field> = <value>" line a field, in
// record order (the error code after the version).
std::ostream &operator<<(std::ostream &stream, const OrvAdaptSharpParams &params);
