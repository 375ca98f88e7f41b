/*
 * Evaluates each comparison on a set of block-tone settings up front, then scans the outcomes in
 * array order, so that order decides which message is returned when several rules are broken.
 */
#include "blockToneRules.h"

std::array<BlockToneRule, 10> blockToneRules(double sigma, std::int32_t blockSize, std::uint32_t minAvoidance,
                                             std::int16_t maxGradient, std::int16_t low, std::int16_t high,
                                             std::int16_t minValue, std::int16_t maxValue) {
  // Writing the first test as !(sigma > 0) also rejects a NaN. A given low threshold needs a given
  // high one: low 10 with high -1 breaks the seventh rule, since 10 >= -1.
  return {{
      {!(sigma > 0), "sigma must be greater than 0."},
      {blockSize <= 0, "blockSize must be greater than 0."},
      {minAvoidance > 100, "minAvoidance must be less than or equal to 100."},
      {maxGradient < 0, "maxGradient must be greater than or equal to 0."},
      {low < -1, "lowGradientThreshold must be -1 or non-negative."},
      {high < -1, "highGradientThreshold must be -1 or non-negative."},
      {low >= 0 && low >= high, "lowGradientThreshold must be -1 or less than highGradientThreshold."},
      {minValue >= maxValue, "minValue must be less than maxValue."},
      {low > maxGradient, "lowGradientThreshold must be -1 or not greater than maxGradient."},
      {high > maxGradient, "highGradientThreshold must be -1 or not greater than maxGradient."},
  }};
}

const char *firstBrokenBlockToneRule(const std::array<BlockToneRule, 10> &rules) {
  for (const BlockToneRule &rule : rules)
    if (rule.broken) return rule.message;
  return nullptr;
}
