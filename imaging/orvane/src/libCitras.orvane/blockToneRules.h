// The rules that the settings of the block-average tone operations (Citras
// and Asea) must keep, in the order they are checked, each with the
// sentence that reports it. The last two keep the gradient thresholds
// inside the weight table of maxGradient + 1 entries, which a threshold
// beyond it would write past.
#pragma once

#include <array>
#include <cstdint>

struct BlockToneRule {
  bool broken;
  const char *message;
};

std::array<BlockToneRule, 10> blockToneRules(double sigma, std::int32_t blockSize, std::uint32_t minAvoidance,
                                             std::int16_t maxGradient, std::int16_t lowGradientThreshold,
                                             std::int16_t highGradientThreshold, std::int16_t minValue,
                                             std::int16_t maxValue);

// The message of the first rule broken, or null.
const char *firstBrokenBlockToneRule(const std::array<BlockToneRule, 10> &rules);
