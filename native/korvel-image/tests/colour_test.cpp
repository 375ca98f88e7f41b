#include "colour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>
#include "cube_test_support.h"

namespace korvel {
namespace {

using testing::identity_cube;

// A table whose entry i holds i, so a result shows the index that was read.
std::vector<float> index_table() {
  std::vector<float> t(kDensityTableLength);
  std::iota(t.begin(), t.end(), 0.0f);
  return t;
}

TEST(ScanToWorking, ReadsTheStandardIndexOfEachChannel) {
  ColourPolynomial p;
  p.rows[0][0] = 0.25f;  // red from red density
  p.rows[1][1] = 0.25f;
  p.rows[2][2] = 0.25f;
  const std::vector<float> table = index_table();
  struct Case {
    std::uint16_t count;
    float index;
  };
  for (Case c : {Case{0, 1}, {300, 1}, {307, 1}, {308, 2}, {65535, 16308}}) {
    const std::uint16_t pixel[3] = {c.count, 4396, 65535};
    const std::array<float, 3> out = scan_to_working(pixel, p, table);
    EXPECT_EQ(out[0], c.index * 0.25f) << c.count;
    EXPECT_EQ(out[1], 256.0f);
    EXPECT_EQ(out[2], 4077.0f);
  }
}

TEST(ScanToWorking, PolynomialTermsAndLimits) {
  // Densities r = 2, g = 3, b = 5 through a table that is 2, 3, 5 at the read indices.
  std::vector<float> table(kDensityTableLength, 0.0f);
  table[density_index(308)] = 2;    // index 2
  table[density_index(312)] = 3;    // index 3
  table[density_index(316)] = 5;    // index 4
  const std::uint16_t pixel[3] = {308, 312, 316};
  const float expected[10] = {2, 3, 5, 4, 9, 25, 6, 10, 15, 1};
  for (std::size_t term = 0; term < 10; ++term) {
    ColourPolynomial p;
    p.rows[0][term] = 1.0f;
    p.rows[1][term] = -1.0f;
    p.rows[2][term] = 1000.0f;
    const std::array<float, 3> out = scan_to_working(pixel, p, table);
    EXPECT_EQ(out[0], expected[term]) << term;
    EXPECT_EQ(out[1], 0.0f) << term;
    EXPECT_EQ(out[2], std::min(1000.0f * expected[term], 4095.0f)) << term;
  }
}

TEST(ApplyEdit, ContrastAboutThePivotThenOffsets) {
  struct Case {
    float k;
    std::optional<ChannelOffsets> offsets;
    std::array<float, 3> in, expected;
  };
  const Case cases[] = {
      {0, std::nullopt, {3550, 12.5f, 4095}, {3550, 12.5f, 4095}},
      {500, std::nullopt, {3550, 3550, 3550}, {2550, 2550, 2550}},
      {2000, std::nullopt, {3550, 3550, 3550}, {4095, 4095, 4095}},
      {1500, std::nullopt, {2550, 2550, 2550}, {3050, 3050, 3050}},
      {1500, std::nullopt, {50, 50, 50}, {0, 0, 0}},
      {500, std::nullopt, {1850, 1550, 1250}, {1850, 1550, 1250}},  // a colour at the pivot keeps its departures
      {0, ChannelOffsets{100, -100, 0}, {4050, 50, 7}, {4095, 0, 7}},
      {500, ChannelOffsets{10, 10, 10}, {3550, 3550, 3550}, {2560, 2560, 2560}},
  };
  for (const Case &c : cases) EXPECT_EQ(apply_edit(c.in, c.offsets, c.k), c.expected) << c.k;
}

// Contrast moves a colour's grey along the slope and keeps the colour's
// departures from it, so its hue and strength stay what they were.
TEST(ApplyEdit, ContrastKeepsAColoursDepartures) {
  const std::array<float, 3> colours[] = {{2300, 1250, 1320}, {1450, 2150, 1600}, {1380, 1670, 2210}, {2140, 1935, 1860}};
  for (float k : {500.0f, 1200.0f, 1500.0f}) {
    for (const auto &in : colours) {
      const std::array<float, 3> out = apply_edit(in, std::nullopt, k);
      const float mean_in = (in[0] + in[1] + in[2]) / 3.0f, mean_out = (out[0] + out[1] + out[2]) / 3.0f;
      EXPECT_NEAR(mean_out, k * (mean_in - 1550.0f) / 1000.0f + 1550.0f, 0.01f) << k;
      for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(out[c] - mean_out, in[c] - mean_in, 0.01f) << k << " channel " << c;
    }
  }
}

TEST(ApplyEdit, RowsGetTheSameAsEachPixel) {
  WorkingRows rows = {{100, 2000, 4000, 3000, 10, 1550}, {0, 4095, 777, 1, 2, 3}};
  const WorkingRows before = rows;
  const ChannelOffsets offsets{-30, 0, 45.5f};
  apply_edit_rows(rows, 1200.0f, offsets);
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < 2; ++x) {
      const auto expected = apply_edit({before[y][x * 3], before[y][x * 3 + 1], before[y][x * 3 + 2]}, offsets, 1200);
      EXPECT_EQ((std::array<float, 3>{rows[y][x * 3], rows[y][x * 3 + 1], rows[y][x * 3 + 2]}), expected);
    }
}

TEST(FalloffTable, MatchesItsFormulaAtCentreAndCorner) {
  // stops 2: the corner angle is 45 degrees, so d = trunc(half diagonal) = 250
  // for 301 × 401 (diagonal 501.4); the corner is 250 pixels from (200, 150).
  const FalloffParams params{1000.0f, 4095.0f, 2.0f};
  const std::vector<float> table = falloff_table(params, 301, 401);
  ASSERT_EQ(table.size(), 251u);
  EXPECT_EQ(table[0], 0.0f);
  EXPECT_EQ(table[250], std::trunc(std::log10(2.0) * 1000.0));  // 301
  EXPECT_EQ(table[250], 301.0f);
  EXPECT_EQ(table[100], 64.0f);  // trunc(log10(72500 / 62500) × 1000)
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LE(table[i - 1], table[i]);
}

TEST(FalloffTable, TinyFramesStillReachTheirCorner) {
  const FalloffParams params{500.0f, 4095.0f, 0.5f};
  const std::vector<float> one = falloff_table(params, 1, 1);
  EXPECT_EQ(one, std::vector<float>{0.0f});  // cx = cy = 0: one entry
  EXPECT_EQ(falloff_table(params, 3, 1).size(), 2u);  // cy = 1
}


TEST(CubeLookup, CornersAndInterpolation) {
  ColourCube cube = identity_cube(3);
  std::mt19937 random(5);
  for (float &v : cube.values) v = std::uniform_real_distribution<float>(0, 1)(random);
  const std::size_t last = cube.values.size() - 3;
  EXPECT_EQ(cube_lookup(cube, 0, 0, 0), (std::array<float, 3>{cube.values[0], cube.values[1], cube.values[2]}));
  EXPECT_EQ(cube_lookup(cube, 1, 1, 1),
            (std::array<float, 3>{cube.values[last], cube.values[last + 1], cube.values[last + 2]}));
  EXPECT_EQ(cube_lookup(cube, -3, -0.5f, -1), cube_lookup(cube, 0, 0, 0));  // limited to 0..1
  EXPECT_EQ(cube_lookup(cube, 7, 1.5f, 2), cube_lookup(cube, 1, 1, 1));

  // Red varies slowest: (1, 0, 0.5) is grid point (2, 0, 1), entry ((2·3 + 0)·3 + 1)·3.
  const std::size_t at = ((2 * 3 + 0) * 3 + 1) * 3;
  EXPECT_EQ(cube_lookup(cube, 1, 0, 0.5f), (std::array<float, 3>{cube.values[at], cube.values[at + 1], cube.values[at + 2]}));
}

TEST(CubeLookup, IdentityCubeReturnsItsInput) {
  for (std::uint32_t n : {2u, 5u, 52u}) {
    const ColourCube cube = identity_cube(n);
    const std::array<float, 3> out = cube_lookup(cube, 0.25f, 0.5f, 0.8f);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f) << n;
    EXPECT_NEAR(out[1], 0.5f, 1e-6f) << n;
    EXPECT_NEAR(out[2], 0.8f, 1e-6f) << n;
  }
}

TEST(CubeLookup, MidpointOfTwoPointCubeIsTheMeanOfTheCorners) {
  ColourCube cube{2, std::vector<float>(24)};
  for (std::size_t i = 0; i < 24; ++i) cube.values[i] = static_cast<float>(i % 3 == 0 ? i : 0) / 32.0f;
  // Red outputs of the eight corners are 0, 3, ..., 21 over 32: mean 10.5 / 32.
  EXPECT_EQ(cube_lookup(cube, 0.5f, 0.5f, 0.5f)[0], 10.5f / 32.0f);
}

TEST(CubeLookup, ManyPixelsAtOnceGiveEachPixelsOwnLookup) {
  // Pixels in every cell (the far corner's last cell among them), on the
  // grid's points, outside 0..1 and NaN, for cubes of two points (one cell,
  // the last) up to the output cubes' size; exact equality, values scaled
  // as the develop pipeline scales them.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (std::uint32_t n : {2u, 3u, 17u, 52u}) {
    ColourCube cube = identity_cube(n);
    std::mt19937 random(n);
    for (float &v : cube.values) v = std::uniform_real_distribution<float>(-0.1f, 1.1f)(random);
    std::vector<float> values;
    for (std::size_t i = 0; i < 3000; ++i)
      values.push_back(std::uniform_real_distribution<float>(-200.0f, 4300.0f)(random));
    for (float v : {0.0f, 4095.0f, 4094.999f, 4095.0f * (n - 2) / (n - 1), nan, -0.0f, 1e30f})
      for (std::size_t c = 0; c < 3; ++c) values.push_back(v);
    for (float v : {4095.0f, 4094.0f, 4095.0f}) values.push_back(v);  // the last cell, unevenly
    const std::size_t count = values.size() / 3;
    std::vector<float> out(values.size());
    cube_lookup_pixels(cube, values.data(), 4095.0f, count, out.data());
    for (std::size_t x = 0; x < count; ++x) {
      const std::array<float, 3> expected =
          cube_lookup(cube, values[x * 3] / 4095.0f, values[x * 3 + 1] / 4095.0f, values[x * 3 + 2] / 4095.0f);
      for (std::size_t c = 0; c < 3; ++c) ASSERT_EQ(out[x * 3 + c], expected[c]) << n << " pixel " << x << " " << c;
    }
  }
}

TEST(SharpenRow, OneRowBlursOnlyAcross) {
  const WorkingRows rows = {{0, 0, 0, 100, 100, 100, 0, 0, 0}};
  EXPECT_EQ(sharpen_row(rows, 0, 1.0f), (WorkingRow{0, 0, 0, 150, 150, 150, 0, 0, 0}));
}

TEST(SharpenRow, EdgeRowsUseThemselvesAsNeighbours) {
  const WorkingRows rows = {{100, 100, 100}, {0, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(sharpen_row(rows, 0, 1.0f), (WorkingRow{125, 125, 125}));  // blur 75
  EXPECT_EQ(sharpen_row(rows, 1, 1.0f), (WorkingRow{0, 0, 0}));        // -25 limited to 0
  EXPECT_EQ(sharpen_row(rows, 2, 1.0f), (WorkingRow{0, 0, 0}));
  EXPECT_EQ(rows[0], (WorkingRow{100, 100, 100}));  // the rows are left alone
}

TEST(SharpenRow, FlatRowsStayFlatAndChannelsStaySeparate) {
  const WorkingRows flat(3, WorkingRow{10, 2000, 4000, 10, 2000, 4000});
  EXPECT_EQ(sharpen_row(flat, 1, 2.0f), flat[1]);
  const WorkingRows channels = {{0, 4000, 0, 0, 4000, 0, 800, 4000, 0}};
  EXPECT_EQ(sharpen_row(channels, 0, 0.5f), (WorkingRow{0, 4000, 0, 0, 4000, 0, 900, 4000, 0}));
}

TEST(SmoothChannelCurves, StraightLinesStayExceptAtTheCutEnds) {
  std::vector<std::uint16_t> curves(3 * 4096);
  for (std::size_t i = 0; i < 4096; ++i) {
    curves[i] = static_cast<std::uint16_t>(i);
    curves[4096 + i] = static_cast<std::uint16_t>(i / 2 * 2);  // a staircase
    curves[8192 + i] = 7;
  }
  const std::vector<float> out = smooth_channel_curves(curves, 9);
  ASSERT_EQ(out.size(), 3u * 4096);
  for (std::size_t i = 4; i <= 4091; ++i) ASSERT_EQ(out[i], static_cast<float>(i)) << i;
  EXPECT_EQ(out[0], 0.5f);     // mean 2 of 0..4, held to half a count
  EXPECT_EQ(out[2], 2.5f);     // mean 3 of 0..6
  EXPECT_EQ(out[4095], 4094.5f);
  for (std::size_t i = 0; i < 4096; ++i) {
    ASSERT_LE(std::fabs(out[4096 + i] - curves[4096 + i]), 0.5f) << i;
    ASSERT_EQ(out[8192 + i], 7.0f);
  }
  // Window 96, 96, 98, 98, 100, 100, 102, 102, 104 around 100: mean 896 / 9.
  EXPECT_EQ(out[4096 + 100], static_cast<float>(896.0 / 9.0));
  EXPECT_EQ(out[4096 + 101], static_cast<float>(904.0 / 9.0));  // window 97..105
  EXPECT_EQ(out[4096 + 1], 0.5f);  // mean 2 of entries 0..5 held to half a count above 0
}

TEST(LowPercentileFloor, SelectsAndInterpolates) {
  std::vector<float> symmetric;
  for (int v = -100; v <= 100; ++v) symmetric.push_back(static_cast<float>(v));
  std::shuffle(symmetric.begin(), symmetric.end(), std::mt19937(3));
  EXPECT_EQ(low_percentile_floor(symmetric), 99.0f);  // p = 1: the second smallest, -99

  std::vector<float> positive;
  for (int v = 1; v <= 201; ++v) positive.push_back(static_cast<float>(v));
  EXPECT_EQ(low_percentile_floor(positive), 1e-6f);
  EXPECT_EQ(low_percentile_floor({}), 1e-6f);

  std::vector<float> hundred_one(101, 50.0f);  // p = 0.5: halfway from -10 to -6
  hundred_one[7] = -10;
  hundred_one[70] = -6;
  EXPECT_EQ(low_percentile_floor(hundred_one), 8.0f);

  std::vector<float> fifty_one(51, 0.0f);  // p = 0.25: a quarter from -20 to -12
  fifty_one[3] = -12;
  fifty_one[40] = -20;
  EXPECT_EQ(low_percentile_floor(fifty_one), 18.0f);
}

}  // namespace
}  // namespace korvel
