// The steps of adaptive sharpening against brute-force references on
// random 16-bit data: luminance, mirrored margins, the Gaussian blur, the
// sliding window variance, the amos value, the signal-to-noise tables and
// the gradient weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "AdaptSharpAmosCalculator.h"
#include "AdaptSharpSnrTables.h"
#include "AdaptSharpVarianceCalculator.h"
#include "ImaAdaptSharpOpT.h"
#include "TscSeparableKernel.h"

namespace adapt_sharp_steps_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Op = ImaAdaptSharpOpT<short>;
using Plane = ImaPlaneView<std::int16_t>;

// One generator seeded by the caller fills the bands in turn, so two calls with equal arguments
// give equal samples; the luminance test builds its untouched/before pair on this. The
// distribution's mapping differs between standard libraries, so no expectation may name a
// particular sample value.
Buffer randomPlane(std::int32_t width, std::int32_t height, std::int32_t bands, std::uint32_t seed,
                   std::int32_t low = -32768, std::int32_t high = 32767) {
  Buffer buffer(new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int32_t> sample(low, high);
  for (std::int32_t b = 0; b < bands; ++b) {
    const Plane plane(*buffer, b);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) plane.at(x, y) = static_cast<std::int16_t>(sample(random));
  }
  return buffer;
}

// The division truncates towards zero, so the added 1 rounds to nearest only for sums from 0 up: a
// band sum of 5 gives 6 / 3 = 2, while -5 gives -4 / 3 = -1.
TEST(AdaptSharpSteps, LuminanceIsTheRoundedMeanOfThreeBands) {
  const Buffer rgb = randomPlane(9, 4, 3, 1);
  const Buffer y = randomPlane(9, 4, 1, 2);
  Op::computeLuminance(*rgb, *y);
  const Plane b0(*rgb, 0), b1(*rgb, 1), b2(*rgb, 2), l(*y, 0);
  for (std::int32_t row = 0; row < 4; ++row)
    for (std::int32_t x = 0; x < 9; ++x)
      ASSERT_EQ(l.at(x, row), (b0.at(x, row) + b1.at(x, row) + b2.at(x, row) + 1) / 3);
  // Another band count or size: nothing written.
  const Buffer untouched = randomPlane(9, 4, 1, 3), before = randomPlane(9, 4, 1, 3);
  // A two-band source, then one 8 wide against the 9-wide target. `before` has the seed of
  // `untouched`, so it still shows what the target held.
  Op::computeLuminance(*randomPlane(9, 4, 2, 4), *untouched);
  Op::computeLuminance(*randomPlane(8, 4, 3, 4), *untouched);
  for (std::int32_t x = 0; x < 9; ++x) EXPECT_EQ(Plane(*untouched, 0).at(x, 2), Plane(*before, 0).at(x, 2));
}

// The mirrored position of p in 0 .. n - 1: the edge sample repeated, and
// beyond a whole mirror image the far edge held.
std::int32_t mirrored(std::int32_t p, std::int32_t n) {
  // -1 gives 0 and -2 gives 1; with n = 3, -9 gives min(8, 2) = 2, the far edge.
  if (p < 0) return std::min(-1 - p, n - 1);
  // n itself gives n - 1; with n = 3, 4 gives 1 and 11 gives 2 - min(8, 2) = 0.
  if (p >= n) return n - 1 - std::min(p - n, n - 1);
  return p;
}

TEST(AdaptSharpSteps, MirroredMarginsAnyWidth) {
  // The second case has unequal margins and none at the top. In the third, margins of 9 and 7
  // around a 3 x 2 centre run past a whole mirror image; in the fourth a single sample must fill
  // the plane.
  const struct {
    std::int32_t width, height, left, right, top, bottom;
  } cases[] = {{6, 5, 2, 2, 2, 2}, {6, 5, 3, 1, 0, 4}, {3, 2, 9, 9, 7, 7}, {1, 1, 4, 4, 4, 4}};
  for (const auto &c : cases) {
    const std::int32_t w = c.width + c.left + c.right, h = c.height + c.top + c.bottom;
    const Buffer padded = randomPlane(w, h, 1, 5);
    const Plane plane(*padded, 0);
    // Copied first because mirrorPad works in place. The margins start as random samples, so one
    // left unwritten shows, and as mirrored(p) is p inside the image, the comparison also proves
    // the centre kept.
    std::vector<std::int16_t> centre;
    for (std::int32_t y = 0; y < c.height; ++y)
      for (std::int32_t x = 0; x < c.width; ++x) centre.push_back(plane.at(c.left + x, c.top + y));
    Op::mirrorPad(plane, c.left, c.right, c.top, c.bottom);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        ASSERT_EQ(plane.at(x, y), centre[mirrored(y - c.top, c.height) * c.width + mirrored(x - c.left, c.width)])
            << c.width << "x" << c.height << " margins " << c.left << "," << c.top << " at " << x << "," << y;
  }
}

TEST(AdaptSharpSteps, BlurIsTheDirectGaussianSum) {
  for (const double sigma : {0.4, 0.9, 2.1}) {
    ImaAdaptSharpParams p;
    p.sigma = sigma;
    // The kernel radius: 1, 2 and 6 for the three sigmas, hence 3, 5 and 13 taps. The margin is
    // two wider than the radius, so blur must go by the margin it is given and not by its own
    // radius.
    const auto k = static_cast<std::int32_t>(std::trunc(3 * sigma));
    const std::int32_t width = 11, height = 6, margin = k + 2;
    const Buffer padded = randomPlane(width + 2 * margin, height + 2 * margin, 1, 7);
    const Buffer blurred = Op::blur(*padded, margin, p);
    ASSERT_EQ(blurred->getRect(), ImaRect(0, 0, width, height));
    const ConstDroskSmartPtr<TscKernel> kernel = Op::makeGaussianKernel(sigma);
    // The horizontal taps serve both directions of the reference sum. The cast is to a reference,
    // so a kernel of another type throws instead of giving a null pointer.
    const double *taps = dynamic_cast<const TscSeparableKernel &>(*kernel).getHorizontalKernel();
    const Plane in(*padded, 0), out(*blurred, 0);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        double sum = 0;
        for (std::int32_t j = 0; j <= 2 * k; ++j) {
          double column = 0;
          // With sigma 0.9 the margin is 4 and k is 2, so output column 0 reads padded columns 2
          // to 6, centred on 4.
          for (std::int32_t i = 0; i <= 2 * k; ++i) column += taps[i] * in.at(margin - k + x + j, margin - k + y + i);
          sum += taps[j] * column;
        }
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        const double rounded = sum >= 0 ? std::trunc(sum + 0.5) : std::trunc(sum - 0.5);
        // Summed in another order a sum may land on the other side of a half.
        const bool nearHalf = std::abs(std::abs(sum - std::trunc(sum)) - 0.5) < 1e-6;
        if (nearHalf)
          EXPECT_NEAR(out.at(x, y), rounded, 1);
        else
          ASSERT_EQ(out.at(x, y), rounded) << "sigma " << sigma << " at " << x << "," << y;
      }
  }
}

// Row-major visits, then jumps: the sliding and the rebuilding paths.
std::vector<std::pair<std::int32_t, std::int32_t>> visits(std::int32_t rows, std::int32_t cols, std::uint32_t seed) {
  std::vector<std::pair<std::int32_t, std::int32_t>> order;
  // Rows 2, 5, 8 and so on step by two columns, so moves other than to the next column occur
  // before the random jumps.
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; c += (r % 3 == 2 ? 2 : 1)) order.emplace_back(r, c);
  std::mt19937 random(seed);
  // The two draws are arguments of one call, so the compiler picks their order; either way the
  // position lies inside the grid.
  for (std::int32_t i = 0; i < 40; ++i)
    order.emplace_back(static_cast<std::int32_t>(random() % rows), static_cast<std::int32_t>(random() % cols));
  return order;
}

TEST(AdaptSharpSteps, SlidingVarianceIsTheWindowVariance) {
  for (const std::int32_t size : {3, 7}) {
    const std::int32_t width = 12, height = 9;
    // The extra size - 1 rows and columns let a window start at every visited position; row and
    // col name its top left sample.
    const Buffer padded = randomPlane(width + size - 1, height + size - 1, 1, 9);
    const Plane plane(*padded, 0);
    AdaptSharpVarianceCalculator calculator(plane, size);
    ASSERT_TRUE(calculator.isValid());
    for (const auto &[row, col] : visits(height, width, 3)) {
      // 64 bits are needed: 49 squares of up to 32768 x 32768 reach about 5.3e10.
      std::int64_t sum = 0, squares = 0;
      for (std::int32_t y = row; y < row + size; ++y)
        for (std::int32_t x = col; x < col + size; ++x) {
          sum += plane.at(x, y);
          squares += static_cast<std::int64_t>(plane.at(x, y)) * plane.at(x, y);
        }
      const double count = size * size, mean = static_cast<double>(sum) / count;
      // Compared exactly. The integer sums convert to double without loss, so a calculator that
      // slides its sums must agree to the bit, provided both sides evaluate the formula in this
      // form; a rearranged one may differ in the last place.
      ASSERT_EQ(calculator.variance(row, col), static_cast<double>(squares) / count - mean * mean)
          << "size " << size << " at " << row << "," << col;
    }
  }
  // A plane 2 wide cannot hold a window of 3.
  EXPECT_FALSE(AdaptSharpVarianceCalculator(Plane(*randomPlane(2, 9, 1, 1), 0), 3).isValid());
}

std::vector<double> sCurve(double slope) {
  // Only the whole part of the slope counts: 2.1 gives s = 20 and 7.9 gives 40 / 7. The curve is
  // the running sum of a bell of that width centred on entry 50, scaled to run from 0 at entry 0
  // to 1 at entry 99.
  const double s = 40.0 / std::trunc(slope);
  std::vector<double> curve(100, 0.0);
  for (std::int32_t i = 1; i < 100; ++i)
    curve[i] = curve[i - 1] + std::exp(-static_cast<double>((i - 50) * (i - 50)) / (2 * s * s));
  const double last = curve[99];
  for (std::int32_t i = 1; i < 100; ++i) curve[i] /= last;
  return curve;
}

TEST(AdaptSharpSteps, AmosPushesTowardsTheNearerWindowExtreme) {
  // The narrow ranges 0 to 5 and 0 to 3 make the centre sample often equal to a window extreme;
  // the full 16-bit range tries the largest possible spread, 65535.
  const struct {
    std::int32_t window;
    double slope;
    std::int32_t low, high;
  } cases[] = {{3, 2.1, 0, 5}, {5, 2.1, -32768, 32767}, {5, 7.9, 100, 4000}, {7, 1.0, 0, 3}};
  for (const auto &c : cases) {
    const std::int32_t width = 10, height = 8;
    const Buffer padded = randomPlane(width + c.window - 1, height + c.window - 1, 1, 13, c.low, c.high);
    const Plane plane(*padded, 0);
    AdaptSharpAmosCalculator calculator(plane, c.window, c.slope);
    ASSERT_TRUE(calculator.isValid());
    const std::vector<double> curve = sCurve(c.slope);
    ASSERT_EQ(calculator.curve().size(), 100u);
    // The curve is checked before any value, so a later mismatch points at the window extremes or
    // the lookup.
    for (std::size_t i = 0; i < 100; ++i) ASSERT_DOUBLE_EQ(calculator.curve()[i], curve[i]);
    for (const auto &[row, col] : visits(height, width, 4)) {
      std::int32_t mn = plane.at(col, row), mx = mn;
      for (std::int32_t y = row; y < row + c.window; ++y)
        for (std::int32_t x = col; x < col + c.window; ++x) {
          mn = std::min<std::int32_t>(mn, plane.at(x, y));
          mx = std::max<std::int32_t>(mx, plane.at(x, y));
        }
      const std::int32_t v = plane.at(col + c.window / 2, row + c.window / 2);
      // A centre sample already at an extreme stays as it is. A flat window ends here too, which
      // keeps the zero spread out of the division below.
      std::int32_t expected = v == mx ? mx : mn;
      // The centre's place between the extremes is rounded to a curve entry from 0 to 99. With
      // extremes 100 and 4000 and a centre of 1000 the entry is (900 x 99 + 1950) / 3900 = 23,
      // where the curve for slope 7.9 is nearly 0, so the result is 100. The final trunc goes
      // towards zero, also for negative sums.
      if (mx != mn && v != mn && v != mx)
        expected = static_cast<std::int32_t>(
            std::trunc((mx - mn) * curve[((v - mn) * 99 + (mx - mn) / 2) / (mx - mn)] + mn + 0.5));
      ASSERT_EQ(calculator.amos(row, col), expected) << "window " << c.window << " at " << row << "," << col;
    }
  }
  EXPECT_FALSE(AdaptSharpAmosCalculator(Plane(*randomPlane(4, 4, 1, 1), 0), 5, 2.1).isValid());
}

TEST(AdaptSharpSteps, SnrTablesFollowTheirFormulas) {
  const struct {
    double minSnr, maxSnr, minFactor, maxFactor;
  } cases[] = {{0.4, 2.0, 2.0, 3.5}, {0.0, 10.0, 0.5, 4.0}, {1.0, 1.0, 1.0, 2.0}, {0.3, 1.0025, 1.5, 2.5}};
  std::mt19937 random(17);
  for (const auto &c : cases) {
    ImaAdaptSharpParams p;
    p.minSnr = c.minSnr;
    p.maxSnr = c.maxSnr;
    p.minSharpeningFactor = c.minFactor;
    p.maxSharpeningFactor = c.maxFactor;
    const AdaptSharpSnrTables tables(p);
    const auto iMin = static_cast<std::int32_t>(std::trunc(500 * c.minSnr + 0.5));
    const auto iMax = static_cast<std::int32_t>(std::trunc(500 * c.maxSnr + 0.5));
    ASSERT_EQ(tables.iMin, iMin);
    ASSERT_EQ(tables.iMax, iMax);
    ASSERT_EQ(tables.sharpness.size(), static_cast<std::size_t>(iMax) + 1);
    for (std::int32_t i = 0; i <= iMax; ++i) {
      // The test for iMax comes first: with both ratios 1.0, iMin and iMax are 500 and that entry
      // takes the maximum factor, so the ramp's zero divisor is never met. For the first case iMin
      // is 200 and iMax 1000, and entry 600 is 1.5 x 400 / 800 + 2 = 2.75.
      const double expected = i == iMax   ? c.maxFactor
                              : i <= iMin ? c.minFactor
                                          : (c.maxFactor - c.minFactor) * (i - iMin) / (iMax - iMin) + c.minFactor;
      ASSERT_EQ(tables.sharpness[i], expected) << i;
    }
    // Entries stand for hundredths of the squared ratio: maxSnr 2.0 gives 401 of them, the last
    // being 500 x sqrt(4) = 1000, which is iMax.
    const auto entries = static_cast<std::size_t>(std::trunc(100 * c.maxSnr * c.maxSnr + 0.5)) + 1;
    ASSERT_EQ(tables.snrIndex.size(), entries);
    for (std::size_t j = 0; j < entries; ++j)
      ASSERT_EQ(tables.snrIndex[j], static_cast<std::int32_t>(std::trunc(500 * std::sqrt(0.01 * j) + 0.5)));
    // The index by its definition, for ratios across the whole table.
    EXPECT_EQ(tables.index(0, 3), iMin);
    // Zero noise allows no quotient; the answer is the top index.
    EXPECT_EQ(tables.index(5, 0), iMax);
    for (std::int32_t n = 0; n < 400; ++n) {
      // The variance is up to 12 times the squared noise, so r runs from 0 to 1200: below the
      // table, inside it and, for the smaller maxSnr values, past its end.
      const double noise = 1 + random() % 50, variance = noise * noise * (random() % 120000) / 10000.0;
      const double r = std::trunc(100 * variance / (noise * noise) + 0.5);
      std::int32_t expected = iMax;
      // A variance no larger than the noise's own counts as no signal. Above that, r = 225 reads
      // entry 125, which is 500 x sqrt(1.25) rounded, 559.
      if (variance == 0 || r <= 100)
        expected = iMin;
      else if (r - 100 < static_cast<double>(entries))
        expected = std::min(tables.snrIndex[static_cast<std::size_t>(r) - 100], iMax);
      ASSERT_EQ(tables.index(variance, noise), expected) << variance << " " << noise;
      // The index is not held to iMin from below: r = 101 reads entry 1, which is 50, even where
      // iMin is 200. The factor is unaffected, as sharpness holds the minimum factor up to iMin.
      ASSERT_EQ(tables.factor(variance, noise), tables.sharpness[expected]);
    }
  }
  // Where Q's rounding leads one row past iMax, the index stays at iMax.
  ImaAdaptSharpParams p;
  // iMax is trunc(501.75) = 501, but the table's last entry, number 101, is 500 x sqrt(1.01)
  // rounded, 502.
  p.maxSnr = 1.0025;
  const AdaptSharpSnrTables tables(p);
  ASSERT_GT(tables.snrIndex.back(), tables.iMax);
  // The variance is 201 / 100 = 2.01, so r is 201 and the last entry is read; its 502 would lie
  // past the end of sharpness.
  EXPECT_EQ(tables.index(1.0 * (tables.snrIndex.size() - 1 + 100) / 100, 1.0), tables.iMax);
}

// The weight of a gradient by its definition.
std::int32_t weightOf(std::int64_t g, std::int32_t lo, std::int32_t hi) {
  if (g < lo) return 100;
  // Half a cosine wave falls from 100 at lo to 0 at hi; with 10 and 16, a gradient of 13 weighs
  // 50. When lo equals hi this test fails, so the division by zero is not reached.
  if (g - lo < hi - lo)
    return static_cast<std::int32_t>(std::trunc((std::cos(3.14159265 / (hi - lo) * (g - lo)) + 1) * 50 + 0.5));
  return 0;
}

TEST(AdaptSharpSteps, GradientWeightsByDefinition) {
  // A threshold of -1 is derived. In the third case lo is still 310, taken from 2577 before the
  // high threshold is held to 1001. In the last, gradients stop at 15 and hi is 16, so even the
  // steepest keeps a weight of 7.
  const struct {
    std::int16_t low, high, maxGradient;
    double sigma;
    std::int32_t lo, hi;  // the thresholds in effect
  } cases[] = {
      {-1, 2100, 22500, 0.9, 249, 2100},  // low from high: trunc(0.1273 x 2100 - 18)
      {-1, -1, 22500, 0.9, 310, 2577},    // high from sigma: trunc(8350 / 3.24)
      {-1, -1, 1000, 0.9, 310, 1001},     // high held to maxGradient + 1
      {300, 300, 22500, 1.5, 300, 300},   // no ramp: 100 then 0
      {10, 20, 15, 1.5, 10, 16},
  };
  for (const auto &c : cases) {
    ImaAdaptSharpParams p;
    p.lowGradientThreshold = c.low;
    p.highGradientThreshold = c.high;
    p.maxGradient = c.maxGradient;
    p.sigma = c.sigma;
    const std::int32_t width = 14, height = 10;
    const Buffer l = randomPlane(width, height, 1, 21, 0, 4095), b = randomPlane(width, height, 1, 22, 0, 4095);
    // A smooth part too, so that every part of the ramp is met.
    for (std::int32_t y = 3; y < 8; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        Plane(*b, 0).at(x, y) = static_cast<std::int16_t>(2000 + x * x * (y - 2));
    // Random at the start, so that a sample the call fails to write shows up.
    const Buffer mc = randomPlane(width, height, 1, 23);
    const Buffer g(new ImaRectBuffer(width, height, 1, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
    ASSERT_TRUE(
        Op::computeGradientWeights(p, Plane(*l, 0), Plane(*b, 0), Plane(*mc, 0), ImaPlaneView<std::uint8_t>(*g, 0)));
    const Plane lv(*l, 0), bv(*b, 0), mv(*mc, 0);
    const ImaPlaneView<std::uint8_t> gv(*g, 0);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        // The last row and column lack a neighbour to subtract: their weight is 0 and Mc is the
        // luminance itself.
        std::int32_t w = 0, expectedMc = lv.at(x, y);
        if (x < width - 1 && y < height - 1) {
          // Differences of 40 and 30 give (1600 + 900) / 4 = 625, which weighs 95 between
          // thresholds 310 and 2577.
          const std::int64_t down = bv.at(x, y) - bv.at(x, y + 1), across = bv.at(x, y) - bv.at(x + 1, y);
          w = weightOf(std::min<std::int64_t>((down * down + across * across) / 4, c.maxGradient), c.lo, c.hi);
          // Weight 100 gives the blur and 0 the luminance. The division truncates towards zero:
          // weight 95 and a difference of -10 move Mc by -9.
          expectedMc = lv.at(x, y) + w * (bv.at(x, y) - lv.at(x, y)) / 100;
        }
        ASSERT_EQ(gv.at(x, y), w) << x << "," << y;
        ASSERT_EQ(mv.at(x, y), expectedMc) << x << "," << y;
      }
  }
  // maxGradient below the low threshold: Mc is the blur, no weights.
  ImaAdaptSharpParams p;
  // Gradients are cut to 49, below the low threshold of 50, so each weight would be 100. The call
  // answers false to say that the weight plane was not filled.
  p.lowGradientThreshold = 50;
  p.highGradientThreshold = 60;
  p.maxGradient = 49;
  const Buffer l = randomPlane(5, 4, 1, 1), b = randomPlane(5, 4, 1, 2), mc = randomPlane(5, 4, 1, 3);
  const Buffer g(new ImaRectBuffer(5, 4, 1, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  // A marker that must survive the call, as the weight plane is to be left alone.
  ImaPlaneView<std::uint8_t>(*g, 0).at(1, 1) = 77;
  EXPECT_FALSE(
      Op::computeGradientWeights(p, Plane(*l, 0), Plane(*b, 0), Plane(*mc, 0), ImaPlaneView<std::uint8_t>(*g, 0)));
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 5; ++x) EXPECT_EQ(Plane(*mc, 0).at(x, y), Plane(*b, 0).at(x, y));
  EXPECT_EQ(ImaPlaneView<std::uint8_t>(*g, 0).at(1, 1), 77);
}

}  // namespace adapt_sharp_steps_test
