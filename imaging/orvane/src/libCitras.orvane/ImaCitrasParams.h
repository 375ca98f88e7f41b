// The settings of the Citras operation that its set-up checks and its
// kernel works with: the blur, the block size, the avoidance and gradient
// limits, and the output range. A plain value, copied whole; made afresh
// from the operation's attributes (one per field, of the same name) for
// each set-up and each kernel.
#pragma once

#include <cstdint>

#include "ImaError.h"
#include "ImaTransform.h"

struct ImaCitrasParams {
  // The attribute values of `operation`, read in field order; a missing
  // attribute, or one of another type, throws the transform's error.
  static ImaCitrasParams fromAttributes(const ImaTransform *operation);

  // Code 1 "no error." when every field holds a valid value; otherwise code
  // 719 with the first rule broken. Never throws. (This is the operation's
  // parameter check; its kernel base answers with it.)
  ImaError check() const;

  double sigma = 8.25;
  std::int32_t blockSize = 8;
  std::uint8_t minAvoidance = 70;
  std::int16_t maxGradient = 4095;
  std::int16_t lowGradientThreshold = -1;
  std::int16_t highGradientThreshold = -1;
  bool bDoClipping = true;
  std::int16_t minValue = 0;
  std::int16_t maxValue = 4095;
};
