// The block means' rounding: a quotient rounded to the nearest integer with
// halves away from zero, by adding (or, below zero, subtracting) half the
// divisor before a division that truncates toward zero. Integer sums and
// sums kept in double precision round alike.
#pragma once

#include <cstdint>

template <class Sum>
std::int32_t divideHalfAwayFromZero(Sum sum, std::int32_t divisor) {
  const Sum half = static_cast<Sum>(divisor / 2);
  const Sum shifted = sum >= 0 ? sum + half : sum - half;
  return static_cast<std::int32_t>(shifted / static_cast<Sum>(divisor));
}
