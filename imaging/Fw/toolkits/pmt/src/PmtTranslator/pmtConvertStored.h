// One element converted between a stored type and a value type, silently:
// integers saturate at the target's limits, reals saturate and truncate
// toward zero into integers (a value that is not a number gives 0), a
// double saturates at the float limits and rounds to the nearest float,
// integers widen into reals by rounding to the nearest. The two 8-bit
// types keep their bits (-1 and 255 are one byte).
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

template <class To, class From>
To pmtConvertStored(From value) {
  if constexpr (std::is_same_v<To, From>) {
    return value;
  } else if constexpr (std::is_integral_v<To> && std::is_integral_v<From>) {
    if constexpr (sizeof(To) == 1 && sizeof(From) == 1) return static_cast<To>(value);
    // Every type involved is at most 32 bits wide, so 64-bit arithmetic
    // compares signed and unsigned sources exactly.
    const std::int64_t wide = static_cast<std::int64_t>(value);
    if (wide < static_cast<std::int64_t>(std::numeric_limits<To>::lowest())) return std::numeric_limits<To>::lowest();
    if (wide > static_cast<std::int64_t>(std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
    return static_cast<To>(wide);
  } else if constexpr (std::is_integral_v<To>) {
    const double real = static_cast<double>(value);
    if (real < static_cast<double>(std::numeric_limits<To>::lowest())) return std::numeric_limits<To>::lowest();
    if (real > static_cast<double>(std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
    if (real != real) return To(0);
    return static_cast<To>(real);
  } else if constexpr (std::is_same_v<To, float> && std::is_same_v<From, double>) {
    if (value < -static_cast<double>(std::numeric_limits<float>::max())) return -std::numeric_limits<float>::max();
    if (value > static_cast<double>(std::numeric_limits<float>::max())) return std::numeric_limits<float>::max();
    return static_cast<float>(value);
  } else {
    return static_cast<To>(value);
  }
}
