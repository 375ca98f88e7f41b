/*
 * Makes the Gaussian for the block means, reduces RGB to one neutral plane and turns gradients
 * between neighbouring means into percent weights. The weighting step builds a table from the
 * settings on each call and indexes it by squared gradient, so no square root is taken. Nothing is
 * kept between calls.
 */
#include "blockToneSteps.h"

#include <cmath>

#include "TscSeparableKernel.h"

ConstDroskSmartPtr<TscKernel> blockToneGaussian(double sigma) {
  // Doubling the truncated value keeps the count odd, so one tap is the exact centre: sigma 8.25
  // truncates to -24, hence 49 taps.
  return blockToneGaussian(sigma, static_cast<std::int32_t>(1 - 2 * std::trunc(-3.0 * sigma)));
}

ConstDroskSmartPtr<TscKernel> blockToneGaussian(double sigma, std::int32_t taps) {
  const std::int32_t centre = taps / 2;
  std::vector<double> k(static_cast<std::size_t>(taps));
  double sum = 0;
  for (std::int32_t i = 0; i < taps; ++i) {
    k[i] = std::exp(-static_cast<double>((centre - i) * (centre - i)) / (2.0 * sigma * sigma));
    sum += k[i];
  }
  const double scale = 1.0 / sum;
  for (double &value : k) value *= scale;
  return ConstDroskSmartPtr<TscKernel>(new TscSeparableKernel(taps, taps, k.data(), k.data()));
}

void blockToneNeutral(const ImaPlaneView<std::int16_t> (&rgb)[3], const ImaPlaneView<std::int16_t> &neutral) {
  const std::int32_t rp = rgb[0].pixel, gp = rgb[1].pixel, bp = rgb[2].pixel, np = neutral.pixel;
  for (std::int32_t y = 0; y < neutral.height; ++y) {
    const std::int16_t *r = rgb[0].row(y), *g = rgb[1].row(y), *b = rgb[2].row(y);
    std::int16_t *n = neutral.row(y);
    for (std::int32_t x = 0; x < neutral.width; ++x) {
      // The sum is taken in 32 bits and its third fits back in 16: the lowest, 3 x -32768 + 1 =
      // -98303, gives -32767.
      const std::int32_t sum = r[x * rp] + g[x * gp] + b[x * bp] + 1;
      n[x * np] = static_cast<std::int16_t>(sum / 3);
    }
  }
}

std::vector<std::uint8_t> blockToneWeightTable(const ImaCitrasParams &p) {
  const std::int32_t top = p.maxGradient < 0 ? 0 : p.maxGradient;
  // Prefilled with minAvoidance, so entries from the high threshold on need no later write.
  std::vector<std::uint8_t> table(static_cast<std::size_t>(top) + 1, p.minAvoidance);
  // Derived from sigma the threshold is limited before it is made an
  // integer (a tiny sigma gives more than 32 bits hold).
  double derived = p.highGradientThreshold;
  if (derived < 0) derived = std::trunc(8057.2168125 / (p.sigma * p.sigma));
  const std::int32_t hi = derived < 1 ? 1 : derived > top ? top : static_cast<std::int32_t>(derived);
  std::int32_t lo = p.lowGradientThreshold;
  if (lo < 0) {
    // A high threshold of 118 gives -2 here, raised to 0 below; 200 gives 7.
    lo = static_cast<std::int32_t>(std::trunc(hi * 0.1273 - 18.0));
    if (lo < 0) lo = 0;
  }
  // The check keeps a given low threshold inside the table; this keeps
  // the writes there whatever reaches here.
  if (lo > top) lo = top;
  for (std::int32_t i = 0; i <= lo; ++i) table[i] = 100;
  if (lo != hi)
    for (std::int32_t i = lo + 1; i < hi && i <= top; ++i)
      table[i] = static_cast<std::uint8_t>(std::trunc(
          p.minAvoidance + (100 - p.minAvoidance) * 0.5 * (std::cos(3.14159265 * (i - lo) / (hi - lo)) + 1) + 0.5));
  return table;
}

void blockToneGradientWeights(const ImaCitrasParams &params, const ImaPlaneView<std::int16_t> &means,
                              const ImaPlaneView<std::uint8_t> &weights) {
  const std::vector<std::uint8_t> table = blockToneWeightTable(params);
  const auto top = static_cast<std::int64_t>(table.size()) - 1;
  for (std::int32_t y = 0; y < weights.height; ++y)
    for (std::int32_t x = 0; x < weights.width; ++x) {
      // Edge blocks lack a right or lower neighbour, and reading one would leave the plane of
      // means.
      if (x >= weights.width - 1 || y >= weights.height - 1) {
        weights.at(x, y) = params.minAvoidance;
        continue;
      }
      // Differences of 16-bit means square beyond 32 bits.
      const std::int64_t d1 = means.at(x, y) - means.at(x + 1, y);
      const std::int64_t d2 = means.at(x, y) - means.at(x, y + 1);
      const std::int64_t g = d1 * d1 + d2 * d2;
      // Thresholds apply to squares: with thresholds 0 and 118, a step of 10 to one neighbour
      // (100) is still on the slope, while 11 (121) is past it.
      weights.at(x, y) = table[static_cast<std::size_t>(g > top ? top : g)];
    }
}
