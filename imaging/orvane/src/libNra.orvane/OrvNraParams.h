// The settings of the noise-table driven reduction: the exposure windows
// it runs in, the filter window, the threshold scale, whether the noise
// table gets its dark-end fall-off, and the flat sigmas used without a
// noise table. A plain record, copied field by field.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct OrvNraParams {
  std::string key;
  std::string version;
  float minHighStopExposure = -999.0f;
  float maxHighStopExposure = 999.0f;
  // The low window is (maxLow, minLow): by default as wide as the high one.
  float minLowStopExposure = 999.0f;
  float maxLowStopExposure = -999.0f;
  std::int16_t windowSize = 11;
  float scaleFactor = 1.0f;
  bool bUseFalloff = true;
  std::int16_t nSigmaBands = 3;
  float aDefaultSigma[3] = {33.0f, 44.12f, 55.0f};
};

// "OrvNraParams:" and one line a field.
std::ostream &operator<<(std::ostream &stream, const OrvNraParams &params);
