/*
 * Turns R, G, B triples into a neutral axis and two colour-difference axes and back, and gives
 * hue, saturation and line lean on those axes, all without state. The integer axes form their
 * products in 64 bits, wrap them to 32 and pass them to one rounding divider. The hue functions
 * split the circle into six sectors of 20 steps: 1 where r = g lead b, 21 where r leads alone,
 * then 41, 61, 81 and 101. Floating results become integers through one clamping conversion.
 */
#include "SbaAxes.h"

#include "SbaMath.h"

namespace sba_axes {

// Keeps the low 32 bits, so 2147483648 becomes -2147483648 without signed overflow in the
// arithmetic.
std::int32_t wrapped(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace sba_axes

using sba_axes::wrapped;

std::int32_t SbaAxes::roundedDivide(std::int32_t p, std::int32_t d) {
  // Half the divisor is added away from zero before the division, which presumes a positive d: 7 /
  // 2 gives 8 / 2 = 4, and -7 / 2 gives -4.
  const std::int32_t h = d / 2;
  return p >= 0 ? wrapped(static_cast<std::int64_t>(p) + h) / d : wrapped(static_cast<std::int64_t>(p) - h) / d;
}

std::int32_t SbaAxes::n(std::int32_t r, std::int32_t g, std::int32_t b) {
  // Channels of 100 each give 30000000 / 173205, rounded to 173. The sum must stay within ±21473,
  // or the scaled value plus the half divisor wraps.
  return roundedDivide(wrapped((static_cast<std::int64_t>(r) + g + b) * 100000), 173205);
}

std::int32_t SbaAxes::gm(std::int32_t r, std::int32_t g, std::int32_t b) {
  return roundedDivide(wrapped((2 * static_cast<std::int64_t>(g) - r - b) * 100000), 244949);
}

std::int32_t SbaAxes::ill(std::int32_t r, std::int32_t b) {
  return roundedDivide(wrapped((static_cast<std::int64_t>(b) - r) * 100000), 141421);
}

void SbaAxes::channels(std::int32_t n, std::int32_t gm, std::int32_t ill, std::int32_t out[3]) {
  const std::int32_t nn = roundedDivide(wrapped(static_cast<std::int64_t>(n) * 100000), 173205);
  const std::int32_t g = roundedDivide(wrapped(static_cast<std::int64_t>(gm) * 100000), 244949);
  // Divided on its own rather than doubled from g, so it rounds once: gm = 1 gives g = 0 but g2 =
  // 1.
  const std::int32_t g2 = roundedDivide(wrapped(static_cast<std::int64_t>(gm) * 200000), 244949);
  const std::int32_t i = roundedDivide(wrapped(static_cast<std::int64_t>(ill) * 100000), 141421);
  out[0] = nn - i - g;
  out[1] = nn + g2;
  out[2] = nn + i - g;
}

void SbaAxes::channelsOf(double n, double gm, double ill, double out[3]) {
  out[0] = n * kN - gm * kGM - ill * kILL;
  out[1] = n * kN + gm * kGM2;
  out[2] = n * kN - gm * kGM + ill * kILL;
}

std::int32_t SbaAxes::hueFloating(std::int32_t r, std::int32_t g, std::int32_t b) {
  double hue;
  // Greys leave here because every sector divides by largest minus smallest channel, which is zero
  // only for them.
  if (r == g && g == b) return 1;
  if (r >= g && g >= b) {
    hue = 1 + 20.0 * (r - g) / (r - b);
  } else if (r > b && b > g) {
    hue = 21 + 20.0 * (b - g) / (r - g);
  } else if (b >= r && r >= g) {
    hue = 41 + 20.0 * (b - r) / (b - g);
  } else if (b > g && g > r) {
    hue = 61 + 20.0 * (g - r) / (b - r);
  } else if (g >= b && b >= r) {
    hue = 81 + 20.0 * (g - b) / (g - r);
  } else {
    hue = 101 + 20.0 * (r - b) / (g - b);
  }
  const std::int32_t index = truncated(hue + 0.5);
  // The last sector can round up to 121, which is step 1 again.
  return index >= 121 ? 1 : index;
}

std::int32_t SbaAxes::hueInteger(std::int32_t r, std::int32_t g, std::int32_t b) {
  std::int32_t base, numerator, denominator;
  if (r == g && g == b) return 1;
  if (r >= g && g >= b) {
    base = 1, numerator = r - g, denominator = r - b;
  } else if (r > b && b > g) {
    base = 21, numerator = b - g, denominator = r - g;
  } else if (b >= r && r >= g) {
    base = 41, numerator = b - r, denominator = b - g;
  } else if (b > g && g > r) {
    base = 61, numerator = g - r, denominator = b - r;
  } else if (g >= b && b >= r) {
    base = 81, numerator = g - b, denominator = g - r;
  } else {
    base = 101, numerator = r - b, denominator = g - b;
  }
  const std::int32_t index = base + (20 * numerator + denominator / 2) / denominator;
  return index >= 121 ? 1 : index;
}

// The closing branch is left with b ≥ r ≥ g and b > g, so its divisor is not zero. Ties land on
// the same steps as in hueInteger: r = b above g gives 41.
std::int32_t SbaAxes::hueIndex(std::int32_t r, std::int32_t g, std::int32_t b) {
  std::int32_t index;
  if (r == g && g == b) return 1;
  if (r >= g && g >= b) {
    index = 1 + (20 * (r - g) + (r - b) / 2) / (r - b);
  } else if (g < b && b < r) {
    index = 21 + (20 * (b - g) + (r - g) / 2) / (r - g);
  } else if (r < g && g < b) {
    index = 61 + (20 * (g - r) + (b - r) / 2) / (b - r);
  } else if (g >= b && b >= r) {
    index = 81 + (20 * (g - b) + (g - r) / 2) / (g - r);
  } else if (r < g && b < r) {
    index = 101 + (20 * (r - b) + (g - b) / 2) / (g - b);
  } else {
    index = 41 + (20 * (b - r) + (b - g) / 2) / (b - g);
  }
  return index > 120 ? 1 : index;
}

std::int32_t SbaAxes::saturation(std::int32_t gm, std::int32_t ill) {
  // The sum fits 32 bits while both axes stay within ±32767.
  const std::int32_t sum = wrapped(static_cast<std::int64_t>(gm) * gm + static_cast<std::int64_t>(ill) * ill);
  return truncated(SbaMath::sqrt(static_cast<double>(sum)));
}

std::int32_t SbaAxes::newtonRoot(std::int32_t v) {
  if (v < 0) return -1;
  if (v < 2) return v;
  std::int32_t x = 32768;
  if ((v & 0x60000000) == 0) {
    // Each pair of clear leading bits halves the start, leaving it within a factor √2 of the root.
    // For v = 100 it is 8, then 10, which repeats and is returned.
    for (std::uint32_t mask = 0x60000000u; (mask & static_cast<std::uint32_t>(v)) == 0; mask >>= 2) x >>= 1;
  }
  for (;;) {
    const std::int32_t y = (v / x + x + 1) / 2;
    if (y == x) return x;
    x = y;
  }
}

std::int32_t SbaAxes::truncated(double value) {
  // NaN alone differs from itself. It and values out of range must go before the cast, which is
  // undefined for them.
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return static_cast<std::int32_t>(0x80000000u);
  return static_cast<std::int32_t>(value);
}

void SbaAxes::leanOf(std::int32_t gmSlope, std::int32_t illSlope, double &gm, double &ill) {
  const double uGM = gmSlope * 0.0001, uILL = illSlope * 0.0001;
  // A unit direction's squares sum to 1, so slopes 6000 and 0 leave N = 0.8 and a GM lean of 0.75.
  const double uN2 = 1.0 - uGM * uGM - uILL * uILL;
  gm = ill = 0.0;
  if (!(uN2 > 0.0)) return;
  const double uN = SbaMath::sqrt(uN2);
  gm = uGM / uN, ill = uILL / uN;
}
