// The four clamping words of the 16-bit multiply-add filters.
#pragma once

#include <cstdint>

class ImaFixedPointRange {
 public:
  // 0x8000, 0x7fff - b, a - b - 1 and a, each as 16 bits repeated in the
  // four lanes of its word.
  static void compute(std::int32_t a, std::int32_t b, std::uint64_t out[4]);
};
