// Truncation toward zero into 32 bits for the engine's sizes and fixed-point
// values: out-of-range values saturate and NaN gives 0 rather than an
// undefined conversion.
#pragma once

#include <cstdint>
#include <limits>

inline std::int32_t RE_Trunc32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
