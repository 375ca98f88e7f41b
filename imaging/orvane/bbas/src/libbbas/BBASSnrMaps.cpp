/*
 * Builds signal-to-noise maps by setting the local variance of a texture plane against the noise
 * expected from per-band sigma tables, on a scale of 25.5 per unit that ends at 255.
 * makeSnrMapMoreExact looks the noise up in all three bands at each pixel and writes the map over
 * the texture it was given. makeSnrMap looks it up once, by neutral value, in a combined table and
 * returns a new plane.
 */
#include <algorithm>
#include <cmath>

#include "BBAS.h"
#include "BBASVarianceCalculatorT.h"
#include "IemTImage.h"
#include "iemConvert.h"
#include "iemPad.h"
#include "localVariance.h"

namespace bbas_snr_maps {

// Code values outside the tables (negative or above 12 bits) read the
// nearest entry.
inline std::size_t code(std::int32_t value) {
  return static_cast<std::size_t>(std::clamp(value, 0, BBAS::kCodeValues - 1));
}

}  // namespace bbas_snr_maps

IemTPlane<short> BBAS::makeSnrMapMoreExact(IemTPlane<short> &texture, const IemImage &image, double noiseGain,
                                           const std::vector<double> &red, const std::vector<double> &green,
                                           const std::vector<double> &blue, std::int32_t window) const {
  using bbas_snr_maps::code;
  // A variance-to-noise ratio of k / 10 read as 25.5 r up to 1, then
  // 25.5 (1 + sqrt(r - 1)), 255 at 82.
  constexpr std::int32_t kRatios = 821;
  std::int32_t ratio[kRatios];
  // Entry 5, a ratio of 0.5, is 13; entry 110, a ratio of 11, is 106.
  for (std::int32_t k = 0; k <= 10; ++k) ratio[k] = static_cast<std::int32_t>(2.55 * k + 0.5);
  for (std::int32_t k = 11; k < kRatios; ++k)
    ratio[k] = static_cast<std::int32_t>((std::sqrt(0.1 * k - 1.0) + 1.0) * 25.5 + 0.5);
  dumpPlane(texture, "snrMoreExactTexture");
  // The windows read this padded copy, because the loop below overwrites the texture while later
  // rows still need its original samples.
  const IemTPlane<short> padded(iemPad(texture, window / 2, window / 2, 2, 0.0));
  dumpPlane(padded, "snrMoreExactPaddedTexture");
  dumpImage(image, "snrMoreExactOriginal");
  dumpArray(red, "snrMoreExactNoiseRed.txt");
  dumpArray(green, "snrMoreExactNoiseGrn.txt");
  dumpArray(blue, "snrMoreExactNoiseBlu.txt");

  // Noise is compared as a variance, so the gain enters squared; the ninth is the square of each
  // band's third in the mean.
  const double f = noiseGain * noiseGain * 0.1111111111111111;
  const IemTImage<short> bands(image);
  const IemTPlane<short> &r = bands.getTPlane(0), &g = bands.getTPlane(1), &b = bands.getTPlane(2);
  BBASVarianceCalculatorT<short> calculator(padded, window, window);
  const double reciprocal = 1.0 / calculator.windowCount();
  for (std::int32_t y = 0; y < texture.getRows(); ++y) {
    // The sums belong to the current row, so this must come before they are read.
    calculator.row(y);
    const short *rr = r.getRow(y), *gg = g.getRow(y), *bb = b.getRow(y);
    short *out = texture.getRow(y);
    for (std::int32_t x = 0; x < texture.getCols(); ++x) {
      const double mean = reciprocal * calculator.sum(x);
      const double variance = reciprocal * calculator.sumOfSquares(x) - mean * mean;
      const double sr = red[code(rr[x])], sg = green[code(gg[x])], sb = blue[code(bb[x])];
      // The small constant keeps the division defined where all three sigmas are zero.
      const double noise = f * (sr * sr + sg * sg + sb * sb) + 0.001;
      const double k = std::trunc(variance / noise * 10.0);
      // The upper bound is tested while k is still a double, so a huge ratio never reaches the
      // cast. A variance just below zero from rounding reads entry 0.
      out[x] = static_cast<short>(k >= kRatios - 1 ? 255 : ratio[k > 0.0 ? static_cast<std::int32_t>(k) : 0]);
    }
  }
  return texture;
}

IemTPlane<short> BBAS::makeSnrMap(const IemTPlane<short> &texture, const IemTPlane<short> &neutral, double noiseGain,
                                  const std::vector<double> &red, const std::vector<double> &green,
                                  const std::vector<double> &blue, std::int32_t window) const {
  // The neutral's noise: a third of each band's, green weighed a little
  // more.
  std::vector<double> sigma(kCodeValues);
  // The weights are the squares of 0.3334 for green and 0.3333 for red and blue. Each band table
  // must hold kCodeValues entries.
  for (std::size_t v = 0; v < sigma.size(); ++v)
    sigma[v] = noiseGain * std::sqrt(0.11115556 * green[v] * green[v] + 0.11108889 * red[v] * red[v] +
                                     0.11108889 * blue[v] * blue[v]);
  const IemTPlane<float> variance = localVariance(texture, window, window);
  IemTPlane<float> ratio(texture.getRows(), texture.getCols());
  for (std::int32_t y = 0; y < ratio.getRows(); ++y) {
    const float *var = variance.getRow(y);
    const short *q = neutral.getRow(y);
    float *out = ratio.getRow(y);
    for (std::int32_t x = 0; x < ratio.getCols(); ++x) {
      const double s = sigma[bbas_snr_maps::code(q[x])];
      const double e = var[x] - s * s;
      // The root keeps the sign of the excess, so variance below the noise lowers the ratio
      // instead of yielding not a number.
      const double root = e < 0.0 ? -std::sqrt(-e) : std::sqrt(e);
      // Variance equal to the noise gives 25.5. With variance 100 and s = 6 the root is 8, and 8 /
      // 6.01 + 1 scales to about 59.4. The 0.01 guards against a zero sigma.
      out[x] = static_cast<float>(std::clamp(root / (std::fabs(s) + 0.01) + 1.0, 0.0, 10.0) * 25.5);
    }
  }
  return IemTPlane<short>(iemConvert(ratio, IemElement<short>::type));
}
