#include "meanOfTwoLargest.h"

#include <algorithm>

std::int32_t meanOfTwoLargest(std::int16_t a, std::int16_t b, std::int16_t c) {
  // In 32 bits: three 16-bit values cannot overflow, and the division
  // truncates toward zero as the analysis expects for negative sums.
  const std::int32_t sum = std::int32_t{a} + b + c - std::min({a, b, c});
  return sum / 2;
}
