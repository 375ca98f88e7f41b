// The element representation of each plane type (byte unsigned char, short
// short, float float) and how a double is stored into an element by fill and
// setValue: integers keep the low bits of the value truncated toward zero
// (300.7 into a byte is 44, -1.0 is 255), floats take the nearest single.
#pragma once

#include <cstdint>
#include <type_traits>

#include "IemType.h"

template <class T>
struct IemElement;

template <>
struct IemElement<unsigned char> {
  static constexpr const IemType &type = IemByte;
};

template <>
struct IemElement<short> {
  static constexpr const IemType &type = IemShort;
};

template <>
struct IemElement<float> {
  static constexpr const IemType &type = IemFloat;
};

// The truncated value as the processor's 32-bit conversion gives it: a NaN
// or a value outside the 32-bit range gives the "integer indefinite"
// -2147483648 (whose low bits are 0), where the language leaves the
// conversion undefined.
inline std::int32_t iemTruncateToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

template <class T>
inline T iemStoreElement(double value) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<float>(value);
  } else {
    // Conversion of an integer to a narrower unsigned type keeps its low
    // bits; into short, the low 16 bits read as two's complement.
    const auto bits = static_cast<std::uint32_t>(iemTruncateToInt32(value));
    return static_cast<T>(bits);
  }
}
