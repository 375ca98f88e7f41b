// The pyramid noise reduction's settings: the exposure windows it runs
// in, the filter window and pyramid, the noise scaling, the flat sigmas
// used without a noise table, the ISO triage threshold and the mode's
// factors. A plain record, copied field by field.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct OrvPnrParams {
  std::string key;
  std::string version;
  float minHighStopExposure = -999.0f;
  float maxHighStopExposure = 999.0f;
  // The low window is (maxLow, minLow): by default as wide as the high one.
  float minLowStopExposure = 999.0f;
  float maxLowStopExposure = -999.0f;
  std::int16_t windowSize = 5;
  std::uint8_t numPyrLevels = 1;
  std::uint8_t numSkipLevels = 0;
  float scaleFactor = 1.0f;
  float pyrNoiseFactor = 1.75f;
  std::int16_t nSigmaBands = 3;
  float aDefaultSigma[3] = {33.0f, 44.12f, 55.0f};
  double doraTriageThreshold = 0.398;
  std::int32_t mode = 0;
  std::int32_t nodes3DLut = 17;
  float lumFactor = 1.0f;
  float chrFactor = 1.0f;
  float scrScaleFac = 1.0f;
  std::string profilePath;
};

// "OrvPnrParams:" and one line a field (the triage threshold is not
// shown); the two level counts print as numbers.
std::ostream &operator<<(std::ostream &stream, const OrvPnrParams &params);

// The noise reduction library's version text, "04.04".
const char *orvPnrVersion();
