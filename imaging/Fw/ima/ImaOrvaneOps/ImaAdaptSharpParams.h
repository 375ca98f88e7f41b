// The sixteen settings of adaptive sharpening that its graph node carries
// as attributes and its kernel works with: the noise table, the gradient
// thresholds, the Gaussian's sigma, the sharpening and signal-to-noise
// ranges, the morphological window, the noise block, the signal variance
// and the output range. A plain value; copying it shares the noise table.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaTransform.h"
#include "Tsc1DLut.h"

struct ImaAdaptSharpParams {
  // The two named values of signalVariance; any other must not be
  // negative.
  static constexpr double calculateVariance = -1.0;
  static constexpr double useTextureAsVariance = -2.0;

  // The attribute values of `operation` (the table from "noiseTablePtr",
  // every other field from the attribute of its name); a missing attribute,
  // or one of another type, throws the transform's error.
  static ImaAdaptSharpParams fromAttributes(const ImaTransform *operation);

  ConstDroskSmartPtr<Tsc1DLut> noiseTable;
  std::int16_t lowGradientThreshold = -1;
  std::int16_t highGradientThreshold = 2100;
  std::int16_t maxGradient = 22500;
  double sigma = 0.9;
  double minSharpeningFactor = 2.0;
  double maxSharpeningFactor = 3.5;
  double minSnr = 0.4;
  double maxSnr = 2.0;
  std::int16_t morphWindowSize = 5;
  double morphSlope = 2.1;
  double highPassGain = 0.0;
  std::int16_t noiseBlockSize = 7;
  double signalVariance = calculateVariance;
  double minValue = 0.0;
  double maxValue = 4095.0;
};
