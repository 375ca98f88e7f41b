#include "citras.h"

#include <gtest/gtest.h>

#include <cmath>

#include "restore_test_support.h"

namespace korvel {
namespace {

using testing::make_curve;
using testing::random_values;

TEST(CitrasUpsample, LineInterpolatesAndExtrapolates) {
  struct Case {
    std::vector<std::int32_t> line;
    std::size_t factor;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      {{0, 80}, 8, {-34, -24, -14, -4, 5, 15, 25, 35, 45, 55, 65, 75, 85, 95, 105, 115}},
      {{42}, 4, {42, 42, 42, 42}},
      {{}, 8, {}},
      // Three points, factor 2: centres at 0.5, 2.5, 4.5.
      {{10, 30, 10}, 2, {5, 15, 25, 25, 15, 5}},
      // A negative slope truncates toward zero too.
      {{0, -80}, 8, {35, 25, 15, 5, -4, -14, -24, -34, -44, -54, -64, -74, -84, -94, -104, -114}},
  };
  for (const Case &c : cases) {
    std::vector<std::int32_t> out(c.line.size() * c.factor);
    citras_upsample_line(c.line, c.factor, out);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(CitrasUpsample, GridEnlargesRowsThenColumns) {
  // 2 x 2 grid, factor 2: rows first, then columns, same rule.
  const std::vector<std::int32_t> grid{0, 40, 80, 120};
  const auto out = citras_upsample(grid, 2, 2, 2);
  ASSERT_EQ(out.size(), 16u);
  // Row 0 of the grid enlarges to -9, 10, 30, 50 ((2 + 0 - 40) / 4 truncates
  // to -9), row 1 to 70, 90, 110, 130; then each column the same way, e.g.
  // column 0 (-9, 70): (2 - 36 - 79) / 4 = -28, 11, 50, 90.
  const std::vector<std::int32_t> expected{-28, -9,  10,  30,   //
                                           11,  30,  50,  70,   //
                                           50,  70,  90,  110,  //
                                           90,  110, 130, 150};
  EXPECT_EQ(out, expected);
}

TEST(CitrasWeights, FixedTable) {
  const auto table = citras_weight_table(CitrasParams{});
  ASSERT_EQ(table.size(), 4096u);
  EXPECT_EQ(table[0], 100);
  EXPECT_EQ(table[1], 100);   // cos(pi/118) x 15 + 85.5 = 100.49
  EXPECT_EQ(table[59], 85);   // half way: cos = 0
  EXPECT_EQ(table[117], 70);  // 70.505
  for (std::size_t i = 118; i < 4096; ++i) ASSERT_EQ(table[i], 70) << i;
  for (std::size_t i = 1; i < 118; ++i) ASSERT_LE(table[i], table[i - 1]) << i;
}

TEST(CitrasWeights, GivenThresholds) {
  CitrasParams params;
  params.maxGradient = 10;
  params.lowGradientThreshold = 2;
  params.highGradientThreshold = 6;
  params.minAvoidance = 40;
  // h = 30: 3 -> trunc(0.7071 x 30 + 70.5) = 91, 4 -> 70, 5 -> 49.
  EXPECT_EQ(citras_weight_table(params),
            (std::vector<std::uint8_t>{100, 100, 100, 91, 70, 49, 40, 40, 40, 40, 40}));
  params.maxGradient = -5;  // counts as 0: one entry
  EXPECT_EQ(citras_weight_table(params).size(), 1u);
}

TEST(CitrasBlocks, PartialBlockReadsMirroredColumns) {
  // 10 columns of value 100 x column, block 8: the second block averages
  // columns 8, 9, 8, 7, 6, 5, 4, 3 -> 5000 / 8 = 625.
  const std::size_t columns = 10, rows = 8;
  std::vector<std::int16_t> neutral(columns * rows);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) neutral[y * columns + x] = static_cast<std::int16_t>(100 * x);
  EXPECT_EQ(citras_block_means(neutral.data(), columns, rows, 8), (std::vector<std::int32_t>{350, 625}));
  // Sums 5 and 7 over 2 x 2 blocks: (5 + 2) / 4 = 1 and (7 + 2) / 4 = 2.
  const std::vector<std::int16_t> small{1, 1, 2, 1, 1, 2, 2, 2};
  EXPECT_EQ(citras_block_means(small.data(), 4, 2, 2), (std::vector<std::int32_t>{1, 2}));
}

TEST(CitrasBlocks, WeightsFromTheBlurredGradient) {
  const CitrasParams params;
  const auto table = citras_weight_table(params);
  // One grid row or column: every block keeps minAvoidance.
  EXPECT_EQ(citras_block_weights(params, std::vector<std::int32_t>{0, 500, 1000}, 3, 1),
            (std::vector<std::int32_t>{70, 70, 70}));
  EXPECT_EQ(citras_block_weights(params, std::vector<std::int32_t>{0, 500}, 1, 2),
            (std::vector<std::int32_t>{70, 70}));
  // 2 x 2: only block (0,0) has both neighbours; (0-10)^2 + (0-0)^2 = 100.
  EXPECT_EQ(citras_block_weights(params, std::vector<std::int32_t>{0, 10, 0, 0}, 2, 2),
            (std::vector<std::int32_t>{table[100], 70, 70, 70}));
  // A huge gradient reads the last entry.
  EXPECT_EQ(citras_block_weights(params, std::vector<std::int32_t>{0, 4000, 4000, 0}, 2, 2)[0], 70);
}

// A shrunk image gets blocks shrunk with it (even, or 1) and a sigma that
// makes up the rest, so blocks times sigma times the factor stay 66 pixels of
// the full frame; the gradient thresholds stay the full frame's.
TEST(CitrasParams, ShrunkImagesSmoothOverTheFullFramesExtent) {
  const CitrasParams full;
  const auto full_weights = citras_weight_table(full);
  struct Case {
    std::uint64_t shrink, block;
    double sigma;
  };
  for (const Case &c : {Case{0, 8, 8.25}, Case{1, 8, 8.25}, Case{2, 4, 8.25}, Case{3, 2, 11.0}, Case{4, 2, 8.25},
                        Case{5, 1, 13.2}, Case{8, 1, 8.25}, Case{16, 1, 4.125}}) {
    SCOPED_TRACE(c.shrink);
    const CitrasParams params = citras_params_for_shrink(c.shrink);
    EXPECT_EQ(params.blockSize, c.block);
    EXPECT_NEAR(params.sigma, c.sigma, 1e-9);
    EXPECT_EQ(citras_weight_table(params), full_weights);
  }
}

TEST(CitrasStep, UniformFrameGetsTheCurveShift) {
  // 43 x 21: partial blocks on both edges.
  const std::size_t columns = 43, rows = 21;
  const std::vector<std::int16_t> neutral(columns * rows, 1000);
  const auto curve = make_curve<std::uint16_t>([](double i) { return i * 1.3; });
  const auto corrections = run_citras(CitrasParams{}, neutral.data(), neutral.size(), columns, rows, curve);
  ASSERT_EQ(corrections.size(), neutral.size());
  for (auto c : corrections) ASSERT_EQ(c, 300);
}

TEST(CitrasStep, IdentityCurveCorrectsNothing) {
  const std::size_t columns = 70, rows = 50;
  std::vector<std::int16_t> neutral;
  for (auto v : random_values(columns * rows, 0, 4095, 5)) neutral.push_back(static_cast<std::int16_t>(v));
  const auto curve = make_curve<std::uint16_t>([](double i) { return i; });
  for (auto c : run_citras(CitrasParams{}, neutral.data(), neutral.size(), columns, rows, curve)) ASSERT_EQ(c, 0);
}

TEST(CitrasStep, FineTextureKeepsItsContrast) {
  // A checkerboard of +-40 around 2000 under the curve 2i - 1900 (slope 2):
  // block means are 2000 everywhere, so in the interior (weight 100) a light
  // check reads a = 2040 - trunc(4050 / 100) = 2000 and a dark one
  // a = 1960 - trunc(-3950 / 100) = 1999; the corrections are a - 1900. The
  // plain curve would have given 140 and 60 and doubled the checks.
  const std::size_t columns = 96, rows = 96;
  std::vector<std::int16_t> neutral(columns * rows);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) neutral[y * columns + x] = ((x + y) % 2) ? 2040 : 1960;
  const auto curve = make_curve<std::uint16_t>([](double i) { return 2.0 * i - 1900.0; });
  const auto corrections = run_citras(CitrasParams{}, neutral.data(), neutral.size(), columns, rows, curve);
  // The last block row and column weigh 70; their influence starts at pixel 84.
  for (std::size_t y = 0; y < 84; ++y)
    for (std::size_t x = 0; x < 84; ++x)
      ASSERT_EQ(corrections[y * columns + x], ((x + y) % 2) ? 100 : 99) << y << "," << x;
  // At the bottom right corner the weight is below 100: the check keeps more
  // of its own value, a = 2040 - trunc((w x 40 + 50) / 100) > 2000.
  EXPECT_GT(corrections[95 * columns + 94], 100);
}

TEST(CitrasStep, EmptyFrame) {
  const auto curve = make_curve<std::uint16_t>([](double i) { return i; });
  EXPECT_TRUE(run_citras(CitrasParams{}, nullptr, 0, 0, 7, curve).empty());
  EXPECT_TRUE(run_citras(CitrasParams{}, nullptr, 0, 7, 0, curve).empty());
}

}  // namespace
}  // namespace korvel
