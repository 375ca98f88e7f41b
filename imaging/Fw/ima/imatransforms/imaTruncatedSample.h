// A real value as a sample the way the pad constants of the filtering
// operations and the clip bounds of the point kernels take it: for integer
// samples truncated toward zero, then its low bits (8 for unsigned char,
// 16 for short); beyond 64 bits, or not a number, 0. Float samples take
// the nearest float.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

template <class T>
T imaTruncatedSample(double value) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(value);
  } else {
    const double t = std::trunc(value);
    if (!(std::fabs(t) < 9.0e18)) return T(0);
    return static_cast<T>(
        static_cast<std::make_unsigned_t<T>>(static_cast<std::uint64_t>(static_cast<std::int64_t>(t))));
  }
}
