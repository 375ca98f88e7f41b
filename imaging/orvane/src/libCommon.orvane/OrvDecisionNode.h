// One node of a decision tree: five 32-bit words, in this order in memory,
// in byte images and in parameter records. A fresh node is TERMINAL.
#pragma once

#include <cstdint>

struct OrvDecisionNode {
  static constexpr std::int32_t kTerminal = 1;

  std::int32_t metric = kTerminal;
  float threshold = 0.0f;
  std::int32_t lessEqualGoto = -1;
  std::int32_t greaterGoto = -1;
  std::int32_t value = -1;
};

static_assert(sizeof(OrvDecisionNode) == 20, "a node is five words");
