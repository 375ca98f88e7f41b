// The colour axes every scene-balance routine shares: the fixed-point N, GM
// and ILL with their rounded divisions, the floating axis-to-channel
// transform with its exact constants, the hue index in its floating and
// integer forms, and the integer square roots.
#pragma once

#include <cstdint>

class SbaAxes {
 public:
  static constexpr double kN = 0.5773502717125849;
  static constexpr double kGM = 0.40824829759439285;
  static constexpr double kGM2 = 0.8164965951887857;
  static constexpr double kILL = 0.7071067623730956;
  // The single-precision thousandth the preference and the programs use.
  static constexpr double kThousandth = static_cast<double>(0.001f);
  // The single-precision square root of 3 of the preference and the tables.
  static constexpr double kRoot3 = 1.7320508;

  // p / d rounded half away from zero with truncating division.
  static std::int32_t roundedDivide(std::int32_t p, std::int32_t d);

  static std::int32_t n(std::int32_t r, std::int32_t g, std::int32_t b);
  static std::int32_t gm(std::int32_t r, std::int32_t g, std::int32_t b);
  static std::int32_t ill(std::int32_t r, std::int32_t b);
  // R, G, B rebuilt from the integer axes, each term rescaled first.
  static void channels(std::int32_t n, std::int32_t gm, std::int32_t ill, std::int32_t out[3]);

  // The floating axis-to-channel transform.
  static void channelsOf(double n, double gm, double ill, double out[3]);

  static std::int32_t hueFloating(std::int32_t r, std::int32_t g, std::int32_t b);
  static std::int32_t hueInteger(std::int32_t r, std::int32_t g, std::int32_t b);
  // The hue of the frame statistics and the sector tables: other sector
  // order, half-denominator rounding.
  static std::int32_t hueIndex(std::int32_t r, std::int32_t g, std::int32_t b);

  // ⌊√(gm² + ill²)⌋ from the 32-bit sum.
  static std::int32_t saturation(std::int32_t gm, std::int32_t ill);
  // The Newton root: x with x(x − 1) ≤ v < x(x + 1) for v ≥ 2, v itself
  // below 2; −1 for a negative v.
  static std::int32_t newtonRoot(std::int32_t v);

  // The GM and ILL change per unit of N along a line whose unit direction
  // has the GM and ILL components gmSlope and illSlope ten-thousandths (its
  // N component the positive rest); 0 and 0 for components that leave none.
  static void leanOf(std::int32_t gmSlope, std::int32_t illSlope, double &gm, double &ill);

  // A real truncated toward zero into 32 bits, held inside the range first
  // (NaN gives 0), then cut to 16 bits where a short is stored.
  static std::int32_t truncated(double value);
  static std::int16_t truncatedShort(double value) { return static_cast<std::int16_t>(truncated(value)); }
};
