/*
 * Turns scan counts into densities through lookup tables, then mixes the three densities into
 * working values with a ten-term polynomial per output channel. The image conversion checks its
 * table once, then runs lookup and polynomial on each pixel. The base-relative table stands apart
 * from that path.
 */
#include "density.h"

#include <algorithm>
#include <cmath>

#include "failure.h"

namespace korvel {

DensityTable density_table() {
  DensityTable table(kDensityTableLength);
  // Set by hand because the formula would divide by zero at 0.
  table[0] = 16383.0f;
  for (std::size_t i = 1; i + 1 < kDensityTableLength; ++i) {
    double density = 3500.0 * std::log10(16383.0 / static_cast<double>(i));
    // Indices above 16383 give a negative logarithm, so they count as density 0.
    if (density < 0.0) density = 0.0;
    if (density > 16383.0) density = 16383.0;
    table[i] = static_cast<float>(density);
  }
  table[kDensityTableLength - 1] = 0.0f;
  return table;
}

ColourPolynomial default_colour_polynomial() {
  ColourPolynomial polynomial;
  // Each output is a quarter of its own channel's density: 16383 gives 4095.75, which the
  // polynomial's limit cuts to 4095.
  for (std::size_t channel = 0; channel < 3; ++channel) polynomial.rows[channel][channel] = 0.25f;
  return polynomial;
}

std::array<float, 3> apply_colour_polynomial(const ColourPolynomial &polynomial, float r, float g, float b) {
  std::array<float, 3> out{};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::array<float, 10> &a = polynomial.rows[k];
    // Summing starts with the constant, while `polynomial_working` ends with it, so the last bits
    // can differ.
    float v = a[9] + a[0] * r + a[1] * g + a[2] * b + a[3] * (r * r) + a[4] * (g * g) + a[5] * (b * b) +
              a[6] * r * g + a[7] * r * b + a[8] * g * b;
    if (v < 0.0f) v = 0.0f;
    if (v > kWorkingMax) v = kWorkingMax;
    out[k] = v;
  }
  return out;
}

void check_density_table(std::span<const float> table) { KORVEL_CHECK(table.size() > kLargestDensityIndex); }

Array3<float> scan_to_working_image(ImageOf<const std::uint16_t> scan, const ColourPolynomial &polynomial,
                                    std::span<const float> table) {
  KORVEL_CHECK(scan.empty() || scan.channels >= 3);
  // An empty scan looks nothing up, so its table may be short.
  if (!scan.empty()) check_density_table(table);
  return map_pixels_new<float>(scan, 3, [&](PixelRef<const std::uint16_t> in, PixelRef<float> out) {
    const float r = table[density_index(in[0])];
    const float g = table[density_index(in[1])];
    const float b = table[density_index(in[2])];
    const std::array<float, 3> working = apply_colour_polynomial(polynomial, r, g, b);
    out[0] = working[0];
    out[1] = working[1];
    out[2] = working[2];
  });
}

std::vector<float> density_against_base(float base) {
  const float level = std::max(base, 1.0f);
  std::vector<float> lut(65536);
  // Counts above the base go negative: with base 1000, 100 gives 1 and 10000 gives −1.
  for (std::size_t v = 0; v < lut.size(); ++v) lut[v] = std::log10(level / std::max(static_cast<float>(v), 1.0f));
  return lut;
}

}  // namespace korvel
