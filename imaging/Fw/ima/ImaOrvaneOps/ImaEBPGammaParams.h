// The working record of one EBP gamma computation: the settings it ran
// with, the gain product of the gain and offset step before it, the
// measurements of the image's 8-bit level, the exponent and, during the
// computation only, the tone and colour-factor tables.
#pragma once

#include <cstdint>
#include <vector>

template <class T>
struct ImaEBPGammaParams {
  std::int32_t width = 0, height = 0, bands = 0;
  std::int32_t tableSize = 0;
  double gainProduct = 1.0;
  double gammaLowThreshold = 0, gammaHighThreshold = 0;
  double meanLowThresholdPercent = 0, meanHighThresholdPercent = 0;
  double edgeThreshold = 0, citrasScalar = 0;
  double edgeGamma = 1.0, meanGamma = 1.0;
  double gamma = 1.0;
  double mean = 0;
  T median = 0;
  double edgeSigma = 0;
  double edgeMean = 0;
  // New neutral level by old level.
  std::vector<T> toneTable;
  // Colour-difference factor by level, 4096 = 1.0.
  std::vector<std::int32_t> chromaTable;
  std::int32_t edgeCount = 0;
};
