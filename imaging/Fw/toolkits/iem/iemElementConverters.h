// Single-element conversions by the clipping rule, shared by the plane
// conversions, convolution and raster copy. Values are compared and
// truncated as doubles; a NaN becomes 0 in an integer type.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

inline constexpr double kIemFloatMax = 3.4028234663852886e38;  // the largest finite single

inline unsigned char iemClampToByte(float value) {
  const double v = value;
  if (std::isnan(v) || v < 0.0) return 0;
  if (v > 255.0) return 255;
  return static_cast<unsigned char>(static_cast<std::int32_t>(v));
}

inline short iemClampToShort(float value) {
  const double v = value;
  if (std::isnan(v)) return 0;
  if (v < -32768.0) return -32768;
  if (v > 32767.0) return 32767;
  return static_cast<short>(static_cast<std::int32_t>(v));
}

// The infinities become the largest finite values; a NaN stays a NaN.
inline float iemClampToFloat(float value) {
  const double v = value;
  if (v < -kIemFloatMax) return static_cast<float>(-kIemFloatMax);
  if (v > kIemFloatMax) return static_cast<float>(kIemFloatMax);
  return value;
}

inline short iemByteToShort(unsigned char value) { return static_cast<short>(value); }
inline float iemByteToFloat(unsigned char value) { return static_cast<float>(value); }
inline float iemShortToFloat(short value) { return static_cast<float>(value); }

// The non-clipping rule for a real value into an integer type of `bits`
// bits: truncated to a signed 64-bit integer, of which the low bits are
// kept; a NaN or a magnitude of 2^63 or more gives 0 (where the language
// leaves the conversion undefined).
inline std::uint64_t iemTruncateToInt64Bits(double value) {
  if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0)) return 0;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

// One element of type A into type B by the clipping rule: the same type
// copied (a float clamped to the finite range), widening exact, narrowing
// clamped and truncated.
template <class A, class B>
inline B iemClipElement(A value) {
  if constexpr (std::is_same_v<A, B> && !std::is_same_v<A, float>) {
    return value;
  } else if constexpr (std::is_same_v<B, float>) {
    if constexpr (std::is_same_v<A, float>) return iemClampToFloat(value);
    else return static_cast<float>(value);
  } else if constexpr (std::is_same_v<A, float>) {
    if constexpr (std::is_same_v<B, unsigned char>) return iemClampToByte(value);
    else return iemClampToShort(value);
  } else if constexpr (std::is_same_v<A, short>) {  // short to byte
    return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
  } else {  // byte to short
    return iemByteToShort(value);
  }
}
