/*
 * Turns an operation's attributes into a settings record and tests that record against the
 * block-tone rules, the same rules that the capability side applies to its own record. Reading and
 * testing are separate steps: fromAttributes stores the values as found, and the caller runs check
 * on the result before relying on it.
 */
#include "ImaCitrasParams.h"

#include "blockToneRules.h"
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
  // bDoClipping is not passed on, as either value is valid; minValue and maxValue go to the rules
  // even when clipping is off.
  const char *broken = firstBrokenBlockToneRule(blockToneRules(sigma, blockSize, minAvoidance, maxGradient,
                                                               lowGradientThreshold, highGradientThreshold, minValue,
                                                               maxValue));
  if (broken != nullptr) return ImaError(719, broken, "ImaCitrasOpBase", __LINE__);
  // Success is code 1, not 0; checkBlockToneSetUp compares with 1.
  return ImaError(1, "no error.", "ImaCitrasOpBase", __LINE__);
}
