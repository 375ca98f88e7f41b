// A real result as a sample of type T: float keeps it, integer types take
// trunc(v + 0.5) for v >= 0 and trunc(v - 0.5) below (half away from zero;
// note trunc(v + 0.5) is what the kernels define, which is not always
// std::round for values just below a half). Values beyond 64 bits (or not
// a number) give 0 rather than an undefined conversion; others keep the
// low bits of the rounded integer.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

template <class T>
T imaRoundHalfAway(double v) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(v);
  } else {
    // The conversion truncates as trunc does, without a library call; at
    // 9e18 and beyond every double is whole, so testing the sum before the
    // truncation is testing its result.
    const double s = v >= 0 ? v + 0.5 : v - 0.5;
    if (!(std::fabs(s) < 9.0e18)) return T(0);
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint64_t>(static_cast<std::int64_t>(s))));
  }
}
