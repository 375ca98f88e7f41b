// Scan counts to film density, and densities to working values.
//
// Scan counts are unsigned 16-bit linear samples with a black offset of 300
// and four counts per step of a 14-bit code. The density table turns a code
// into density (3500 table units per decade, full transmission = 0), and the
// roll's colour polynomial turns three densities into working values: floats
// on the 12-bit scale 0..4095, where 4096 stand for a density of 4.000.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pixel_maps.h"

namespace korvel {

inline constexpr std::size_t kDensityTableLength = 16384;
// The index that the largest count, 65535, reads: every table handed to the
// pipeline reaches at least this far.
inline constexpr std::size_t kLargestDensityIndex = 16308;
inline constexpr float kWorkingMax = 4095.0f;
// The count a scanner reads through an opaque film: the black offset.
inline constexpr float kScanBlackOffset = 300.0f;

// 16384 entries indexed by a 14-bit code. Readers take it as a span.
using DensityTable = std::vector<float>;

// Three rows of ten coefficients (red, green, blue output) over the terms
// r, g, b, r², g², b², r·g, r·b, g·b, 1 of the pixel's three densities.
struct ColourPolynomial {
  std::array<std::array<float, 10>, 3> rows{};
  bool operator==(const ColourPolynomial &) const = default;
};

DensityTable density_table();

// The density of every 16-bit sample against a film base: log10(max(base, 1)
// ÷ max(v, 1)), in single precision, 65536 entries.
std::vector<float> density_against_base(float base);

// 0.25 on each channel's own linear term: a plain rescale from the 14-bit
// density scale to the 12-bit working scale.
ColourPolynomial default_colour_polynomial();

// The standard index of a count: trunc((x − 300) × 0.25) limited to 1..16383
// in single precision, so counts up to 307 read entry 1.
inline std::size_t density_index(float count) {
  float v = (count - kScanBlackOffset) * 0.25f;
  if (v < 1.0f) v = 1.0f;
  if (v > 16383.0f) v = 16383.0f;
  return static_cast<std::size_t>(v);
}

// Three densities to three working values, constant term first, each limited
// to 0..4095.
std::array<float, 3> apply_colour_polynomial(const ColourPolynomial &polynomial, float r, float g, float b);

// Every pixel's first three counts through the density table and the
// polynomial, into a new compact rows × columns × 3 working image. The table
// must reach index 16308.
Array3<float> scan_to_working_image(ImageOf<const std::uint16_t> scan, const ColourPolynomial &polynomial,
                                    std::span<const float> table);

// Checks once that a table reaches every index a 16-bit count can read.
void check_density_table(std::span<const float> table);

}  // namespace korvel
