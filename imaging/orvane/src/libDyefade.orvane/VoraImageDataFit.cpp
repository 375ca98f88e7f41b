// The colour fit of the dye-fade Mxb stage on a Vora image: which pixels
// look like a faded neutral, and which straight line per channel brings
// them back to neutral.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "VoraImageData.h"

namespace vora_image_data_fit {

// Divisors of scores and ratios below this count as this: a perfectly
// neutral or perfectly flat set of pixels then gives a large but finite
// score instead of an undefined one.
constexpr double kSmallestDivisor = 1e-6;

// Negative and NaN denominators fail the comparison too and are replaced as well. A numerator of 0
// still gives 0, while 0.5 over 0 gives 500000.
double divided(double numerator, double denominator) {
  return numerator / (denominator > kSmallestDivisor ? denominator : kSmallestDivisor);
}

// The pixel's neutral value: (2 s + 3) / 6 with truncating integer
// division, s the sum of the three samples taken as a signed 16-bit value.
std::int32_t neutralOf(double r, double g, double b) {
  // Three 12-bit samples add up to at most 12285, so the 16-bit cast leaves their sum unchanged.
  const std::int32_t s = static_cast<std::int16_t>(static_cast<std::int32_t>(std::trunc(r + g + b)));
  // For sums from 0 up this is s / 3 rounded to nearest: 304 gives 611 / 6 = 101, and 305 gives
  // 613 / 6 = 102.
  return (2 * s + 3) / 6;
}

// 1 4 6 4 1 along one direction, edges repeated, the sum shifted down by 4.
void smoothLine(const std::int32_t *in, std::int32_t *out, std::int32_t count, std::ptrdiff_t stride) {
  // The stride lets one routine smooth rows (1) and columns (the image width). Input and output
  // must be separate buffers, because each result still reads the unsmoothed values up to two
  // places back.
  const auto at = [&](std::int32_t i) { return in[std::clamp(i, 0, count - 1) * stride]; };
  for (std::int32_t i = 0; i < count; ++i)
    out[i * stride] = (at(i - 2) + 4 * at(i - 1) + 6 * at(i) + 4 * at(i + 1) + at(i + 2)) >> 4;
}

// Score of the linear model y_X = a_X X + b_X over the masked pixels: how
// far the corrected pixels are from neutral, against the spread of the
// model's combined value.
template <class M>
double score(const M &m, const double a[3], const double b[3]) {
  // Works on the moments alone, without another pass over the pixels. Multiplying out E[y_x y_y]
  // needs just the means and the products of channel pairs, so gains and offsets can be tried
  // cheaply.
  const double mean[3] = {m.red, m.green, m.blue};
  const double product[3][3] = {{m.redRed, m.greenRed, m.redBlue},
                                {m.greenRed, m.greenGreen, m.greenBlue},
                                {m.redBlue, m.greenBlue, m.blueBlue}};
  const auto expectedYY = [&](int x, int y) {
    return a[x] * a[y] * product[x][y] + a[x] * b[y] * mean[x] + b[x] * a[y] * mean[y] + b[x] * b[y];
  };
  // Equals half the mean of the three squared channel differences, so it is 0 for neutral results.
  // A pixel corrected to 1, 2, 4 contributes 1 + 4 + 16 - 2 - 4 - 8 = 7, which is (1 + 9 + 4) / 2.
  // A lower score means closer to neutral.
  const double spread = expectedYY(0, 0) + expectedYY(1, 1) + expectedYY(2, 2) - expectedYY(0, 1) -
                        expectedYY(0, 2) - expectedYY(1, 2);
  // The variance of a_0 R + a_1 G + a_2 B; offsets shift that sum without spreading it, so b does
  // not enter. Dividing by it keeps a model from scoring well merely by shrinking all channels.
  double variance = 0;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) variance += a[x] * a[y] * (product[x][y] - mean[x] * mean[y]);
  // Rounding can push a spread of nearly 0 slightly below it, hence the floor at 0.
  return divided(std::max(spread, 0.0), variance);
}

}  // namespace vora_image_data_fit

// Smooths each channel, sorts the pixels into hue bins and weights each pixel by the inverse of
// its bin's count. saturationMask squares the result and uses it to average the colour offset.
template <class T>
void VoraImageData<T>::hueWeights(std::int32_t bins, std::vector<double> &weights) const {
  using vora_image_data_fit::smoothLine;
  const std::int32_t n = pixelCount();
  weights.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
  if (n <= 0) return;
  std::vector<std::int32_t> smooth[kBands];
  std::vector<std::int32_t> across(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < kBands; ++k) {
    std::vector<std::int32_t> whole(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) whole[i] = static_cast<std::int32_t>(std::trunc(planes[k][i]));
    // Rows first into across, then columns from across into the channel's result; across is
    // overwritten for each channel.
    for (std::int32_t r = 0; r < height; ++r)
      smoothLine(whole.data() + static_cast<std::size_t>(r) * width, across.data() + static_cast<std::size_t>(r) * width,
                 width, 1);
    smooth[k].resize(static_cast<std::size_t>(n));
    for (std::int32_t c = 0; c < width; ++c) smoothLine(across.data() + c, smooth[k].data() + c, height, width);
  }
  std::vector<std::int32_t> bin(static_cast<std::size_t>(n));
  // One entry more than bins, because a hue of 1 would land on index bins itself.
  std::vector<std::int32_t> histogram(static_cast<std::size_t>(bins) + 1, 0);
  for (std::int32_t i = 0; i < n; ++i) {
    const double r = smooth[0][i], g = smooth[1][i], b = smooth[2][i];
    // Equal green and blue would divide by 0, so that case uses the scaled numerator alone. A grey
    // pixel gives t = 0 and h = 0.5, which is bin 25 of 50. Since t is a ratio, two hues whose
    // numerator and denominator both change sign share a bin.
    const double t = smooth[1][i] != smooth[2][i] ? (2 * r - g - b) / ((g - b) * 1.73205) : (2 * r - g - b) * 0.577350538379377;
    const double h = 0.5 - std::atan(t) * 0.31830915262212256;
    const std::int32_t index = static_cast<std::int16_t>(static_cast<std::int32_t>(std::trunc(h * bins)));
    bin[i] = std::clamp(index, 0, bins);
    ++histogram[bin[i]];
  }
  // Bins holding under half a percent of the pixels count as that many, which caps the weight of a
  // few stray pixels: with 10000 pixels a bin of 3 counts as 50.
  const std::int32_t floor = static_cast<std::int32_t>(std::trunc(n * 0.005));
  for (std::int32_t &entry : histogram) entry = std::max(entry, floor);
  // The minimum is taken over the pixels' own bins, so unoccupied bins cannot set it. With 100
  // pixels split 90 to 10, rarest and rarestCount are both 10, and the weights become 10 / 90 =
  // 0.11 and 10 / 10 = 1.
  std::int32_t rarest = histogram[bin[0]];
  for (std::int32_t i = 1; i < n; ++i) rarest = std::min(rarest, histogram[bin[i]]);
  std::int32_t rarestCount = 0;
  for (std::int32_t i = 0; i < n; ++i) rarestCount += histogram[bin[i]] == rarest ? 1 : 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double f = histogram[bin[i]] == 0 ? 1e-10 : histogram[bin[i]];
    weights[i] = rarestCount / f;
  }
}

// Finds the typical offset of the channels from neutral, then masks the valid pixels whose own
// offset is close to it. Must run before accumulateMaskedMoments, which reads the mask.
// maskThreshold and maskFraction describe the threshold before any widening, and maskFraction also
// counts pixels that the validity check later drops.
template <class T>
void VoraImageData<T>::saturationMask(float minimumCheck) {
  using vora_image_data_fit::neutralOf;
  const std::int32_t n = pixelCount();
  mask.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0);
  maskThreshold = 0.0f;
  maskFraction = 0.0f;
  if (n <= 0) return;
  const double limit = bitDepth == 8 ? 6 : 82;
  const double top = bitDepth == 8 ? 255 : 4095;
  std::vector<double> weights;
  hueWeights(50, weights);
  std::vector<std::int32_t> neutral(static_cast<std::size_t>(n));
  double weightSum = 0, offsetSum[kBands] = {0, 0, 0}, neutralSum = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    // Squaring sharpens the preference for rare hues: a weight of 0.1 falls to 0.01 while 1 stays
    // 1.
    weights[i] *= weights[i];
    neutral[i] = neutralOf(planes[0][i], planes[1][i], planes[2][i]);
    weightSum += weights[i];
    neutralSum += neutral[i];
    for (std::int32_t k = 0; k < kBands; ++k) offsetSum[k] += weights[i] * (planes[k][i] - neutral[i]);
  }
  double offset[kBands];
  for (std::int32_t k = 0; k < kBands; ++k) offset[k] = weightSum > 0 ? offsetSum[k] / weightSum : 0.0;
  std::vector<double> distance(static_cast<std::size_t>(n));
  const double neutralMean = neutralSum / n;
  double squares = 0, largest = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    double d2 = 0;
    for (std::int32_t k = 0; k < kBands; ++k) {
      const double d = planes[k][i] - neutral[i] - offset[k];
      d2 += d * d;
    }
    distance[i] = std::sqrt(d2);
    largest = std::max(largest, distance[i]);
    squares += (neutral[i] - neutralMean) * (neutral[i] - neutralMean);
  }
  // Half the sample deviation of the neutral values, so a picture with more contrast tolerates
  // larger colour distances.
  const double threshold = n > 1 ? 0.5 * std::sqrt(squares / (n - 1)) : 0.0;
  std::int32_t inside = 0;
  for (std::int32_t i = 0; i < n; ++i) inside += distance[i] < threshold ? 1 : 0;
  maskThreshold = static_cast<float>(threshold);
  maskFraction = static_cast<float>(inside) / static_cast<float>(n);
  double widened = threshold;
  bool inclusive = false;
  if (maskFraction <= minimumCheck) {
    // Widen to the distance that takes in minimumCheck of the pixels,
    // interpolated inside the whole-number distance where the share is
    // reached.
    std::vector<std::int32_t> histogram(static_cast<std::size_t>(std::ceil(largest)) + 1, 0);
    for (double d : distance) ++histogram[static_cast<std::size_t>(d)];
    // A share amounting to less than one pixel gives a target of 0 and leaves k at -1. The widened
    // distance is then negative and the mask stays empty.
    const std::int64_t target = static_cast<std::int64_t>(std::trunc(n * static_cast<double>(minimumCheck)));
    std::int64_t k = -1;
    if (target > 0) {
      std::int64_t running = 0;
      for (k = 0; k < static_cast<std::int64_t>(histogram.size()) - 1; ++k) {
        running += histogram[k];
        if (running >= target) break;
      }
    }
    // With 100 pixels, a minimumCheck of 0.2, 15 pixels within distance 4 and 25 within 5, k is 4
    // and the widened distance is 4 + 0.05 / 0.10 = 4.5.
    std::int32_t within = 0, withinNext = 0;
    for (double d : distance) {
      within += d <= k ? 1 : 0;
      withinNext += d <= k + 1 ? 1 : 0;
    }
    const double f1 = static_cast<double>(within) / n, f2 = static_cast<double>(withinNext) / n;
    // No pixel between the two whole distances: every threshold between
    // them takes the same pixels, so the lower one stands.
    widened = f2 > f1 ? (minimumCheck - f1) / (f2 - f1) + static_cast<double>(k) : static_cast<double>(k);
    // The widened distance may be a pixel's exact distance, so equality has to count. In a picture
    // of one flat colour the threshold and all distances are 0: the strict test takes no pixel,
    // the inclusive one takes them all.
    inclusive = true;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    bool valid = true;
    // One channel is enough to exclude a pixel: at 8 bits a sample of 5 or of 255 does so, as
    // near-black and full-scale samples say little about the dye balance.
    for (std::int32_t k = 0; k < kBands; ++k) valid = valid && planes[k][i] >= limit && planes[k][i] != top;
    const bool near = inclusive ? distance[i] <= widened : distance[i] < widened;
    mask[i] = valid && near ? 1 : 0;
  }
}

template <class T>
void VoraImageData<T>::accumulateMaskedMoments() {
  moments = Moments();
  maskCount = 0;
  maskedShare = 0.0f;
  const std::int32_t n = pixelCount();
  // A mask that was never built, or that has another size, leaves all moments and counts at 0, the
  // same state as an empty mask.
  if (n <= 0 || mask.size() != static_cast<std::size_t>(n)) return;
  Moments sum;
  for (std::int32_t i = 0; i < n; ++i) {
    if (mask[i] == 0) continue;
    const double r = planes[0][i], g = planes[1][i], b = planes[2][i];
    const double v = vora_image_data_fit::neutralOf(r, g, b);
    ++maskCount;
    sum.red += r, sum.green += g, sum.blue += b, sum.neutral += v;
    sum.redNeutral += r * v, sum.greenNeutral += g * v, sum.blueNeutral += b * v;
    sum.redRed += r * r, sum.greenGreen += g * g, sum.blueBlue += b * b;
    sum.greenRed += g * r, sum.greenBlue += g * b, sum.redBlue += r * b;
  }
  maskedShare = static_cast<float>(maskCount) / static_cast<float>(n);
  // An empty mask leaves every moment 0, which the fit reads as no
  // correction.
  if (maskCount == 0) return;
  double *fields[] = {&sum.red,       &sum.green,      &sum.blue,       &sum.neutral,    &sum.redNeutral,
                      &sum.greenNeutral, &sum.blueNeutral, &sum.redRed,   &sum.greenGreen, &sum.blueBlue,
                      &sum.greenRed,  &sum.greenBlue,  &sum.redBlue};
  for (double *field : fields) *field /= maskCount;
  moments = sum;
}

// Regresses the neutral value on each channel, has blendModels turn the slopes into gains and
// offsets, and writes these into the image's own tables. Needs the moments from
// accumulateMaskedMoments. The samples stay as they are here.
template <class T>
void VoraImageData<T>::fitChannelLines() {
  const Moments &m = moments;
  const double mean[kBands] = {m.red, m.green, m.blue};
  const double withNeutral[kBands] = {m.redNeutral, m.greenNeutral, m.blueNeutral};
  const double square[kBands] = {m.redRed, m.greenGreen, m.blueBlue};
  double slope[kBands];
  for (std::int32_t k = 0; k < kBands; ++k) {
    const double variance = square[k] - mean[k] * mean[k];
    // A channel without spread under the mask keeps its scale.
    slope[k] = variance > vora_image_data_fit::kSmallestDivisor
                   ? (withNeutral[k] - m.neutral * mean[k]) / variance
                   : 1.0;
  }
  // Must come before the empty-mask reset below, because it writes gains and offsets itself.
  blendModels(slope);
  // Without a pixel under the mask every moment is 0 and every model's
  // score undefined; blended as they come, the lines scaled every channel
  // alike by about 0.58. They are left at no correction.
  if (maskCount == 0)
    for (std::int32_t k = 0; k < kBands; ++k) {
      gains[k] = 1.0f;
      offsets[k] = 0.0f;
    }
  const std::size_t entries = static_cast<std::size_t>(maxCode) + 1;
  for (std::int32_t k = 0; k < kBands; ++k) {
    std::int16_t *table = ownLut(k);
    for (std::size_t v = 0; v < entries; ++v) {
      // Adding 0.5 before truncation rounds to nearest, and the clamp keeps entries within 0 ..
      // maxCode. With gain 1.1 and offset -5, code 100 gives 105.5 and so 105, while code 2 gives
      // -2 and so 0.
      const double value = std::trunc(gains[k] * static_cast<double>(v) + offsets[k] + 0.5);
      table[v] = static_cast<std::int16_t>(value < 0 ? 0 : value > maxCode ? maxCode : value);
    }
  }
}

// Blends three linear models: the normalised regression, gains through the origin, and offsets
// alone. Each is scored against the unchanged image on the same moments.
template <class T>
void VoraImageData<T>::blendModels(const double slope[kBands]) {
  using vora_image_data_fit::divided;
  using vora_image_data_fit::score;
  const Moments &m = moments;
  const double mean[kBands] = {m.red, m.green, m.blue};
  const double mu = (m.red + m.green + m.blue) / 3;
  // Scaling the slopes to a mean of 1 keeps overall contrast: 1, 1, 2 become 0.75, 0.75, 1.5. Each
  // b1 then moves its channel's mean onto the common mean mu.
  const double slopeSum = slope[0] + slope[1] + slope[2];
  double a1[kBands], b1[kBands];
  for (std::int32_t k = 0; k < kBands; ++k) {
    // Slopes that cancel out give no regression: the model stays at 1.
    a1[k] = std::fabs(slopeSum) > vora_image_data_fit::kSmallestDivisor ? 3 * slope[k] / slopeSum : 1.0;
    b1[k] = mu - a1[k] * mean[k];
  }
  const double regression = score(m, a1, b1);
  const double ones[kBands] = {1, 1, 1}, zeros[kBands] = {0, 0, 0};
  const double unchanged = score(m, ones, zeros);
  const double cross[kBands][kBands] = {{m.redRed, m.greenRed, m.redBlue},
                                        {m.greenRed, m.greenGreen, m.greenBlue},
                                        {m.redBlue, m.greenBlue, m.blueBlue}};
  // The least-squares gain that maps a channel onto the pixel's three-channel average without an
  // offset, E[X (R + G + B) / 3] / E[X X]. Afterwards the gains are divided by their own mean.
  double g2[kBands];
  for (std::int32_t k = 0; k < kBands; ++k)
    g2[k] = divided(cross[k][0] + cross[k][1] + cross[k][2], 3 * cross[k][k]);
  const double g2Mean = (g2[0] + g2[1] + g2[2]) / 3;
  for (double &g : g2) g = divided(g, g2Mean);
  const double throughOrigin = score(m, g2, zeros);
  // Shifts alone: channel means of 90, 100 and 110 give mu = 100 and offsets of 10, 0 and -10.
  double b3[kBands];
  for (std::int32_t k = 0; k < kBands; ++k) b3[k] = mu - mean[k];
  const double offsetsOnly = score(m, ones, b3);

  // The regression has the fixed weight 3. At a score ratio of 1 the others weigh 4 and 11; w2
  // reaches 0 at a ratio of 1.4 and w3 at 3.2.
  const double w2 = std::max(0.0, 4 - (divided(unchanged, throughOrigin) - 1) * 10);
  const double w3 = std::max(0.0, 11 - (divided(unchanged, offsetsOnly) - 1) * 5);
  for (std::int32_t k = 0; k < kBands; ++k) {
    // The offsets-only model has gain 1, so w3 stands alone here. The through-origin model has
    // offset 0, so in the next line w2 appears only in the divisor.
    gains[k] = static_cast<float>((3 * a1[k] + w2 * g2[k] + w3) / (3 + w2 + w3));
    offsets[k] = static_cast<float>((3 * b1[k] + w3 * b3[k]) / (3 + w2 + w3));
  }
  goodnessOfFit = static_cast<float>(regression);
  goodnessRatio = static_cast<float>(divided(unchanged, regression));
  percentCorrection = 1.0f;
}

// The header declares both class instantiations extern, so a member defined in this file needs its
// pair of lines here or its callers fail to link.
template void VoraImageData<short>::hueWeights(std::int32_t, std::vector<double> &) const;
template void VoraImageData<float>::hueWeights(std::int32_t, std::vector<double> &) const;
template void VoraImageData<short>::saturationMask(float);
template void VoraImageData<float>::saturationMask(float);
template void VoraImageData<short>::accumulateMaskedMoments();
template void VoraImageData<float>::accumulateMaskedMoments();
template void VoraImageData<short>::fitChannelLines();
template void VoraImageData<float>::fitChannelLines();
template void VoraImageData<short>::blendModels(const double *);
template void VoraImageData<float>::blendModels(const double *);
