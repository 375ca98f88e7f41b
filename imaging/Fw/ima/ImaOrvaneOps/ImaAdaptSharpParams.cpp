#include "ImaAdaptSharpParams.h"

#include "getAttributeValue.h"

ImaAdaptSharpParams ImaAdaptSharpParams::fromAttributes(const ImaTransform *operation) {
  ImaAdaptSharpParams p;
  p.noiseTable = getAttributeValue<ConstDroskSmartPtr<Tsc1DLut>>(operation, "noiseTablePtr");
  p.lowGradientThreshold = getAttributeValue<std::int16_t>(operation, "lowGradientThreshold");
  p.highGradientThreshold = getAttributeValue<std::int16_t>(operation, "highGradientThreshold");
  p.maxGradient = getAttributeValue<std::int16_t>(operation, "maxGradient");
  p.sigma = getAttributeValue<double>(operation, "sigma");
  p.minSharpeningFactor = getAttributeValue<double>(operation, "minSharpeningFactor");
  p.maxSharpeningFactor = getAttributeValue<double>(operation, "maxSharpeningFactor");
  p.minSnr = getAttributeValue<double>(operation, "minSnr");
  p.maxSnr = getAttributeValue<double>(operation, "maxSnr");
  p.morphWindowSize = getAttributeValue<std::int16_t>(operation, "morphWindowSize");
  p.morphSlope = getAttributeValue<double>(operation, "morphSlope");
  p.highPassGain = getAttributeValue<double>(operation, "highPassGain");
  p.noiseBlockSize = getAttributeValue<std::int16_t>(operation, "noiseBlockSize");
  p.signalVariance = getAttributeValue<double>(operation, "signalVariance");
  p.minValue = getAttributeValue<double>(operation, "minValue");
  p.maxValue = getAttributeValue<double>(operation, "maxValue");
  return p;
}
