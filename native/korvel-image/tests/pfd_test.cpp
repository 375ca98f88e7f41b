#include "pfd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "restore_test_support.h"

namespace korvel {
namespace {

using testing::make_curve;
using testing::random_values;
using testing::run_with_threads;

PfdPlane plane_of(std::size_t width, std::size_t height, std::vector<std::int16_t> samples) {
  PfdPlane p(width, height);
  p.samples = std::move(samples);
  return p;
}

// A vertical ramp: every row is `slope` above the one before it.
PfdPlane vertical_ramp(std::size_t width, std::size_t height, int slope) {
  PfdPlane p(width, height);
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) p.at(y, x) = static_cast<std::int16_t>(1000 + slope * static_cast<int>(y));
  return p;
}

// Interleaved R, G, B of a grey image.
std::vector<std::int32_t> grey_pixels(const std::vector<std::int32_t> &levels) {
  std::vector<std::int32_t> px;
  for (std::int32_t v : levels) px.insert(px.end(), {v, v, v});
  return px;
}

TEST(PfdPyramid, LevelCountFollowsTheShorterSide) {
  const PfdParams params;
  EXPECT_EQ(pfd_kernel_size(params), 5u);
  struct Case {
    std::size_t columns, rows, levels;
  };
  for (const Case &c : {Case{3000, 2000, 8}, Case{400, 300, 6}, Case{100, 9, 1}, Case{9, 9, 1},
                        Case{10, 10, 2}, Case{20000, 20000, 8}}) {
    EXPECT_EQ(pfd_level_count(params, c.columns, c.rows), c.levels) << c.columns << "x" << c.rows;
  }
}

TEST(PfdPyramid, BaseLevelAndThresholds) {
  const PfdParams params;
  EXPECT_EQ(pfd_base_level(params, 8), 6);
  EXPECT_EQ(pfd_base_level(params, 6), 5);
  EXPECT_EQ(pfd_level_thresholds(params, 8), (std::vector<std::int32_t>{65, 65, 59, 52, 45, 39, 82}));
  // A short pyramid has no base pass: every level counts as a finer one.
  EXPECT_EQ(pfd_level_thresholds(params, 6), (std::vector<std::int32_t>{65, 65, 59, 52, 65}));
}

TEST(PfdPyramid, ReduceWidthsOfA3000ColumnFrame) {
  PfdPlane p(3000, 2);
  std::vector<std::size_t> widths{p.width};
  for (int k = 0; k < 7; ++k) {
    p = pfd_reduce(p);
    widths.push_back(p.width);
  }
  EXPECT_EQ(widths, (std::vector<std::size_t>{3000, 1501, 752, 377, 190, 96, 49, 26}));
  EXPECT_EQ(p.height, 2u);  // ceil(2 / 2) + 1 at every step
}

TEST(PfdPyramid, ReducePairsAndRounding) {
  struct Case {
    std::vector<std::int16_t> line;
    std::vector<std::int16_t> reduced;  // each row of the result
  };
  const Case cases[] = {
      // n = 1: (0,0) twice.
      {{7}, {7, 7}},
      // n = 2: (0,1) twice; (2*3 + 2*4 + 2) / 4 = 4.
      {{3, 4}, {4, 4}},
      // n = 3: (0,1), (0,1), (1,2).
      {{10, 13, 20}, {12, 12, 17}},
      // n = 5: (0,1), (1,2), (2,3), (3,4).
      {{0, 4, 8, 12, 16}, {2, 6, 10, 14}},
      // n = 6: (0,1), (1,2), (3,4), (4,5).
      {{0, 4, 8, 12, 16, 20}, {2, 6, 14, 18}},
  };
  for (const Case &c : cases) {
    const PfdPlane out = pfd_reduce(plane_of(c.line.size(), 1, c.line));
    ASSERT_EQ(out.width, c.reduced.size());
    ASSERT_EQ(out.height, 2u);
    for (std::size_t y = 0; y < 2; ++y)
      for (std::size_t x = 0; x < out.width; ++x) EXPECT_EQ(out.at(y, x), c.reduced[x]) << x;
  }
}

TEST(PfdPyramid, ExpandWeightsAndArithmeticShift) {
  const PfdPlane coarse = plane_of(2, 2, {16, 32, 48, 64});
  const PfdPlane out = pfd_expand(coarse, 2, 2);
  // (9a+3c+3b+d+8)>>4, (3a+c+9b+3d+8)>>4, (3a+9c+b+3d+8)>>4, (a+3c+3b+9d+8)>>4
  EXPECT_EQ(out.samples, (std::vector<std::int16_t>{28, 36, 44, 52}));
  // -16 + 8 = -8, shifted arithmetically: -1 (a division would give 0).
  const PfdPlane negative = pfd_expand(plane_of(2, 2, {-1, -1, -1, -1}), 2, 2);
  EXPECT_EQ(negative.samples, (std::vector<std::int16_t>{-1, -1, -1, -1}));
}

TEST(PfdControl, GradientAgainstThreshold) {
  const PfdParams params;
  // A vertical ramp of slope c gives Gy = -6c inside the plane, so D = 36 c^2
  // against A = 36 a^2: equal at c = a, four times at c = 2a.
  struct Case {
    int slope;
    std::int32_t threshold;
    std::int16_t control;
  };
  const Case cases[] = {
      {10, 10, 128},  // D = A
      {9, 10, 128},   // below
      {20, 10, 0},    // D = 4A
      {25, 10, 0},    // above
      {15, 10, 64},   // D = 2.25A: E = 125, 128 x (2 - 1.5)
      {0, 0, 128},    // no gradient, no threshold
  };
  for (const Case &c : cases) {
    const PfdPlane control = pfd_control(params, vertical_ramp(9, 9, c.slope), nullptr, c.threshold);
    for (std::size_t y = 1; y < 8; ++y)
      for (std::size_t x = 0; x < 9; ++x)
        ASSERT_EQ(control.at(y, x), c.control) << "slope " << c.slope << " at " << y << "," << x;
  }
}

TEST(PfdControl, PreviousControlRaisesTheThreshold) {
  const PfdParams params;
  // A previous control of 128 everywhere gives threshold a + trunc(1.4 x 51).
  PfdPlane previous(6, 6);
  std::fill(previous.samples.begin(), previous.samples.end(), 128);
  struct Case {
    int slope;
    std::int16_t control;
  };
  for (const Case &c : {Case{81, 128}, Case{162, 0}, Case{20, 128}}) {
    const PfdPlane control = pfd_control(params, vertical_ramp(9, 9, c.slope), &previous, 10);
    EXPECT_EQ(control.at(4, 4), c.control) << c.slope;
  }
  // A previous control of 0 leaves the threshold as it is.
  std::fill(previous.samples.begin(), previous.samples.end(), 0);
  EXPECT_EQ(pfd_control(params, vertical_ramp(9, 9, 20), &previous, 10).at(4, 4), 0);
}

TEST(PfdSmooth, FlatStaysFlatAndControlBlends) {
  const PfdParams params;
  PfdPlane flat(12, 7);
  std::fill(flat.samples.begin(), flat.samples.end(), 777);
  PfdPlane full(12, 7);
  std::fill(full.samples.begin(), full.samples.end(), 128);
  pfd_smooth(params, flat, full);
  for (auto v : flat.samples) EXPECT_EQ(v, 777);

  // Control 0 keeps the image; control 128 takes the blur.
  PfdPlane spike(9, 9);
  spike.at(4, 4) = 1000;
  PfdPlane keep = spike;
  pfd_smooth(params, keep, PfdPlane(9, 9));
  EXPECT_EQ(keep.samples, spike.samples);
  PfdPlane blurred = spike;
  PfdPlane full9(9, 9);
  std::fill(full9.samples.begin(), full9.samples.end(), 128);
  pfd_smooth(params, blurred, full9);
  EXPECT_LT(blurred.at(4, 4), 1000);
  EXPECT_GT(blurred.at(4, 5), 0);
  EXPECT_NEAR(blurred.at(4, 5), blurred.at(5, 4), 1);  // symmetric up to rounding
}

TEST(PfdStep, ShortFrameMapsEveryNeutralThroughTheCurve) {
  // Shorter side below 10: the pedestal is the neutral itself.
  const auto curve = make_curve<std::uint16_t>([](double i) { return 4095.0 - i; });
  const auto levels = random_values(9 * 40, 0, 4095, 1);
  std::vector<std::int32_t> px = grey_pixels(levels);
  run_pfd(PfdParams{}, px.data(), px.size(), 40, 9, curve);
  for (std::size_t i = 0; i < levels.size(); ++i)
    for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(px[3 * i + ch], 4095 - levels[i]) << i;
}

TEST(PfdStep, FlatFrameKeepsColourDifferences) {
  // Neutral of (1200, 1000, 800) is 1000; the curve sends 1000 to 1500 and the
  // colour differences 2G - R - B = 0 and R - B = 400 stay.
  const auto curve = make_curve<std::uint16_t>([](double i) { return i + 500.0; });
  const std::size_t columns = 64, rows = 48;
  std::vector<std::int32_t> px;
  for (std::size_t i = 0; i < columns * rows; ++i) px.insert(px.end(), {1200, 1000, 800});
  run_pfd(PfdParams{}, px.data(), px.size(), columns, rows, curve);
  for (std::size_t i = 0; i < columns * rows; ++i) {
    ASSERT_EQ(px[3 * i], 1700);
    ASSERT_EQ(px[3 * i + 1], 1500);
    ASSERT_EQ(px[3 * i + 2], 1300);
  }
}

TEST(PfdStep, IdentityCurveMovesNoChannelByMoreThanThree) {
  const auto curve = make_curve<std::uint16_t>([](double i) { return i; });
  const std::size_t columns = 120, rows = 90;
  std::vector<std::int32_t> px = random_values(columns * rows * 3, 0, 4095, 7);
  const std::vector<std::int32_t> before = px;
  run_pfd(PfdParams{}, px.data(), px.size(), columns, rows, curve);
  int worst = 0;
  for (std::size_t i = 0; i < px.size(); ++i) worst = std::max(worst, std::abs(px[i] - before[i]));
  EXPECT_LE(worst, 3);
}

// A step edge with grain under a steep tone curve: the pedestal carries the
// edge and the curve, the grain rides along at its own size.
TEST(PfdStep, KeepsTextureAndEdgesWithoutHalo) {
  const std::size_t columns = 256, rows = 128, edge = 128;
  const auto curve = make_curve<std::uint16_t>([](double i) { return 1800.0 + (i - 1800.0) * 1.8; });
  const auto grain = random_values(columns * rows, -12, 12, 3);
  std::vector<std::int32_t> levels(columns * rows);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      levels[y * columns + x] = (x < edge ? 1200 : 2400) + grain[y * columns + x];
  std::vector<std::int32_t> px = grey_pixels(levels);
  run_pfd(PfdParams{}, px.data(), px.size(), columns, rows, curve);
  auto out = [&](std::size_t y, std::size_t x) { return px[3 * (y * columns + x) + 1]; };

  // The edge stays between the same two columns in every row.
  for (std::size_t y = 0; y < rows; ++y) {
    std::size_t steepest = 0;
    int largest = -1;
    for (std::size_t x = 0; x + 1 < columns; ++x) {
      int step = std::abs(out(y, x + 1) - out(y, x));
      if (step > largest) largest = step, steepest = x;
    }
    ASSERT_EQ(steepest, edge - 1) << "row " << y;
  }

  // Column means settle on the curve's value: the pyramid lets a little of
  // the step leak into the dark side near the edge (up to about 1.5 % of the
  // step within 32 columns, from the half-pixel offsets of the reduce), and
  // nothing beyond. A pedestal made by a plain blur would be off by hundreds.
  const double dark = curve[1200], light = curve[2400];
  for (std::size_t x = 0; x < columns; ++x) {
    if (x + 3 >= edge && x < edge + 3) continue;
    double mean = 0;
    for (std::size_t y = 0; y < rows; ++y) mean += out(y, x);
    mean /= rows;
    const bool near = x + 32 >= edge && x < edge + 32;
    EXPECT_NEAR(mean, x < edge ? dark : light, near ? 0.015 * (light - dark) : 4.0) << "column " << x;
  }

  // Inside the flat areas the grain keeps its size; the plain curve would
  // have made it 1.8 times larger.
  auto spread = [&](auto value) {
    double sum = 0, sum2 = 0;
    std::size_t n = 0;
    for (std::size_t y = 8; y + 8 < rows; ++y)
      for (std::size_t x = 16; x + 16 < edge; ++x) {
        double v = value(y, x);
        sum += v, sum2 += v * v, ++n;
      }
    return std::sqrt(sum2 / n - (sum / n) * (sum / n));
  };
  const double before = spread([&](std::size_t y, std::size_t x) { return double(levels[y * columns + x]); });
  const double after = spread([&](std::size_t y, std::size_t x) { return double(out(y, x)); });
  EXPECT_GT(after / before, 0.85);
  EXPECT_LT(after / before, 1.2);
}

// The worst difference between the means of the blocks of `block` × `block`
// samples of two planes of one size.
double worst_block_difference(const PfdPlane &a, const PfdPlane &b, std::size_t block) {
  double worst = 0.0;
  for (std::size_t y0 = 0; y0 + block <= a.height; y0 += block)
    for (std::size_t x0 = 0; x0 + block <= a.width; x0 += block) {
      double difference = 0.0;
      for (std::size_t y = y0; y < y0 + block; ++y)
        for (std::size_t x = x0; x < x0 + block; ++x) difference += a.at(y, x) - b.at(y, x);
      worst = std::max(worst, std::abs(difference) / static_cast<double>(block * block));
    }
  return worst;
}

// A preview is the frame shrunk: its pyramid is the full frame's without the
// finest levels, so its pedestal is the full pedestal shrunk, as smooth over
// the same part of the scene. The fixture has the pyramid capped at four
// levels, as a full-size scan has it at eight, so the frame and its preview
// would otherwise get pyramids of the same height and the preview's coarsest
// level would smooth over twice the scene. Scene: soft bumps on a slope,
// gradients the pedestal smooths at its coarse levels.
TEST(PfdPyramid, AShrunkPlaneGetsTheShrunkPedestalOfTheFullPlane) {
  constexpr std::size_t kWidth = 256, kHeight = 192;
  PfdPlane full(kWidth, kHeight);
  for (std::size_t y = 0; y < kHeight; ++y)
    for (std::size_t x = 0; x < kWidth; ++x) {
      const double a = std::hypot(static_cast<double>(x) - 80.0, static_cast<double>(y) - 90.0);
      const double b = std::hypot(static_cast<double>(x) - 190.0, static_cast<double>(y) - 60.0);
      const double v = 1200.0 + 3.0 * static_cast<double>(x) + 700.0 * std::exp(-a * a / 800.0) -
                       500.0 * std::exp(-b * b / 450.0);
      full.at(y, x) = static_cast<std::int16_t>(v);
    }
  PfdParams params;
  params.nLevels = 4;
  const PfdPlane expected = pfd_reduce(pfd_pedestal(params, full));
  const PfdPlane small = pfd_reduce(full);
  params.shrink = 2;
  const PfdPlane got = pfd_pedestal(params, small);
  // Half the 0.02 of full scale a user cannot tell apart, leaving room for a
  // tone curve of slope 2 (the unscaled pyramid is off by about 73).
  EXPECT_LE(worst_block_difference(expected, got, 8), 0.01 * 4095);
}

TEST(PfdStep, SameBytesOnOneAndEightThreads) {
  const std::size_t columns = 333, rows = 217;
  const auto curve = make_curve<std::uint16_t>([](double i) { return 4095.0 * std::pow(i / 4095.0, 0.6); });
  const std::vector<std::int32_t> input = random_values(columns * rows * 3, 0, 4095, 11);
  auto run = [&](int threads) {
    return run_with_threads(threads, [&] {
      std::vector<std::int32_t> px = input;
      run_pfd(PfdParams{}, px.data(), px.size(), columns, rows, curve);
      return px;
    });
  };
  const auto one = run(1);
  EXPECT_EQ(one, run(8));
  EXPECT_NE(one, input);
}

TEST(PfdStep, EmptyFrameIsLeftAlone) {
  const auto curve = make_curve<std::uint16_t>([](double i) { return i; });
  std::vector<std::int32_t> px;
  run_pfd(PfdParams{}, px.data(), 0, 0, 5, curve);
  run_pfd(PfdParams{}, px.data(), 0, 5, 0, curve);
  EXPECT_TRUE(px.empty());
}

}  // namespace
}  // namespace korvel
