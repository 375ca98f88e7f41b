// The tone tables' rounding: add one half and truncate toward zero. A value
// beyond the 32-bit range, or not a number, gives the lowest 32-bit integer,
// as the processor's own truncation does, so that tables built from bad
// settings come out the same in every build instead of being undefined.
#pragma once

#include <cstdint>

inline std::int32_t orvTruncate(float value) {
  if (!(value > -2147483904.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

inline std::int32_t orvRoundHalfUp(float value) { return orvTruncate(value + 0.5f); }

inline std::int32_t orvClamp(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value < low ? low : (value > high ? high : value);
}
