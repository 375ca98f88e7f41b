// The output tables of an analysis: the balanced base density, the
// neutral table slid along the diagonal, the three channel tables and the
// colour table that follows the neutral table's slope.
#include <cmath>
#include <cstdint>
#include <vector>

#include "OrvFugcCapabilityImpl.h"

namespace orv_fugc_tables {

constexpr std::int32_t kSize = OrvFugcResults::kLutSize;
// The slope is measured over twice this many entries.
constexpr std::int32_t kHalfWidth = 10;
// The limit times kSlopeScale, 8 × 500 = 4000, is the largest index buildColorLut can form, so the
// product must stay below kSize.
constexpr double kSlopeLimit = 8.0;
constexpr double kSlopeScale = 500.0;

std::int16_t clamped(std::int32_t value) {
  return static_cast<std::int16_t>(value < 0 ? 0 : value >= kSize ? kSize - 1 : value);
}

std::int32_t within(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value < low ? low : value > high ? high : value;
}

// (a + b + c + 1) / 3, truncated toward zero.
std::int16_t neutralOf(const std::int16_t (&values)[3]) {
  return static_cast<std::int16_t>((values[0] + values[1] + values[2] + 1) / 3);
}

}  // namespace orv_fugc_tables

// Negative sums are cut to 0 before the mean is taken. Frame densities 300, 500, 700 with shifts
// -400, 0, 50 give 0, 500, 750, and (1250 + 1) / 3 is 417. Against a table base of 500 in each
// channel the offset is -83, which buildNeutralLut then uses.
void OrvFugcCapabilityImpl::computeBalancedDmin() {
  for (int k = 0; k < 3; ++k) {
    const auto sum = static_cast<std::int16_t>(results.aFrameDmin[k] + results.aShiftValue[k]);
    results.aBalancedDmin[k] = sum < 0 ? 0 : sum;
  }
  results.neutralBalancedDmin = orv_fugc_tables::neutralOf(results.aBalancedDmin);
  results.workRangeOffset =
      static_cast<std::int16_t>(results.neutralBalancedDmin - orv_fugc_tables::neutralOf(results.aTableDmin));
}

// Moves input and output by the same offset, so an identity table stays the identity away from its
// ends: at n = -83 entry 100 reads table[183] and gives 100. buildChannelLuts writes the same
// first kSize entries, so the later call decides what buildColorLut sees.
void OrvFugcCapabilityImpl::buildNeutralLut() {
  const std::int32_t n = results.workRangeOffset;
  const std::int16_t *table = lut.channel(0);
  for (std::int32_t j = 0; j < orv_fugc_tables::kSize; ++j)
    results.aOutputLut[j] =
        orv_fugc_tables::clamped(n + table[orv_fugc_tables::within(j - n, 0, orv_fugc_tables::kSize - 1)]);
}

void OrvFugcCapabilityImpl::buildChannelLuts() {
  using orv_fugc_tables::kSize;
  for (int k = 0; k < 3; ++k) {
    const std::int16_t *table = lut.channel(k);
    std::int16_t *out = results.aOutputLut.data() + k * kSize;
    // Uses the raw sum, not aBalancedDmin, so a negative balanced density still shifts the
    // channel.
    const auto a = static_cast<std::int16_t>(results.aFrameDmin[k] + results.aShiftValue[k] - results.aTableDmin[k]);
    for (std::int32_t i = 0; i < kSize; ++i) {
      // The order of these tests keeps i - a inside the table. With a = 100, entries 0 to 99 are
      // flat at 100 and entry 100 reads table[0]; with a = -83, the last 83 entries have no source
      // and stay identity.
      if (a > kSize - 1)
        out[i] = static_cast<std::int16_t>(i);
      else if (i < a)
        out[i] = a;
      else if (i < kSize + a)
        out[i] = orv_fugc_tables::clamped(table[i - a] + a);
      else
        out[i] = static_cast<std::int16_t>(i);
    }
  }
}

void OrvFugcCapabilityImpl::buildColorLut() {
  using orv_fugc_tables::kHalfWidth;
  using orv_fugc_tables::kSize;
  if (!results.bAdjustSaturation) {
    results.aColorLut.fill(1.0f);
    return;
  }
  const std::int16_t *p = results.aOutputLut.data();
  std::int32_t *slope = results.aSlopeLut.data();
  // A central difference needs ten neighbours on both sides; the loops below copy the nearest
  // measured slope into the two ends.
  for (std::int32_t i = kHalfWidth; i < kSize - kHalfWidth; ++i) {
    double s = (p[i + kHalfWidth] - p[i - kHalfWidth]) / (2.0 * kHalfWidth);
    if (s < -orv_fugc_tables::kSlopeLimit) s = -orv_fugc_tables::kSlopeLimit;
    if (s > orv_fugc_tables::kSlopeLimit) s = orv_fugc_tables::kSlopeLimit;
    slope[i] = static_cast<std::int32_t>(orv_fugc_tables::kSlopeScale * std::fabs(s) + 0.5);
  }
  for (std::int32_t i = 0; i < kHalfWidth; ++i) slope[i] = slope[kHalfWidth];
  for (std::int32_t i = kSize - kHalfWidth; i < kSize; ++i) slope[i] = slope[kSize - kHalfWidth - 1];
  // Below slope 1 the factor falls linearly to one half at slope 0; above
  // it rises towards 2.
  std::vector<float> factor(kSize);
  // Index j stands for slope j / 500: 250 gives 0.75, 500 gives exactly 1 and 1000 gives 1.33.
  // Both branches meet at slope 1, so the factor has no jump there.
  for (std::int32_t j = 0; j < kSize; ++j) {
    const double b = j / orv_fugc_tables::kSlopeScale;
    factor[j] = static_cast<float>(b < 1.0 ? (b - 1.0) * 0.5 + 1.0 : b / ((1.0 - b) * 0.5 + b));
  }
  for (std::int32_t i = 0; i < kSize; ++i) results.aColorLut[i] = factor[slope[i]];
}
