// A float as a signed 16-bit sample: truncated toward zero and held to the
// 16-bit range; not a number gives 0. The pyramid filter's tables and row
// scaling convert this way, so no value has an undefined conversion.
#pragma once

#include <cstdint>

inline std::int16_t truncateToShort(float value) {
  if (!(value == value)) return 0;
  if (value >= 32767.0f) return 32767;
  if (value <= -32768.0f) return -32768;
  return static_cast<std::int16_t>(value);
}
