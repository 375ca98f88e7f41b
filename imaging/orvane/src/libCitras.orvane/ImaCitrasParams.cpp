#include "ImaCitrasParams.h"

#include "getAttributeValue.h"

ImaCitrasParams ImaCitrasParams::fromAttributes(const ImaTransform *operation) {
  ImaCitrasParams params;
  params.sigma = getAttributeValue<double>(operation, "sigma");
  params.blockSize = getAttributeValue<std::int32_t>(operation, "blockSize");
  params.minAvoidance = getAttributeValue<std::uint8_t>(operation, "minAvoidance");
  params.maxGradient = getAttributeValue<std::int16_t>(operation, "maxGradient");
  params.lowGradientThreshold = getAttributeValue<std::int16_t>(operation, "lowGradientThreshold");
  params.highGradientThreshold = getAttributeValue<std::int16_t>(operation, "highGradientThreshold");
  params.bDoClipping = getAttributeValue<bool>(operation, "bDoClipping");
  params.minValue = getAttributeValue<std::int16_t>(operation, "minValue");
  params.maxValue = getAttributeValue<std::int16_t>(operation, "maxValue");
  return params;
}

ImaError ImaCitrasParams::check() const {
  const struct {
    bool broken;
    const char *message;
  } rules[] = {
      {!(sigma > 0), "sigma must be greater than 0."},
      {blockSize <= 0, "blockSize must be greater than 0."},
      {minAvoidance > 100, "minAvoidance must be less than or equal to 100."},
      {maxGradient < 0, "maxGradient must be greater than or equal to 0."},
      {lowGradientThreshold < -1, "lowGradientThreshold must be -1 or non-negative."},
      {highGradientThreshold < -1, "highGradientThreshold must be -1 or non-negative."},
      {lowGradientThreshold != -1 && lowGradientThreshold >= highGradientThreshold,
       "lowGradientThreshold must be -1 or less than highGradientThreshold."},
      {minValue >= maxValue, "minValue must be less than maxValue."},
  };
  for (const auto &rule : rules)
    if (rule.broken) return ImaError(719, rule.message, "ImaCitrasOpBase", __LINE__);
  return ImaError(1, "no error.", "ImaCitrasOpBase", __LINE__);
}
