#include "colour_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "cube_test_support.h"
#include "develop.h"

namespace korvel {
namespace {

// A field of one colour with uniform noise of the given reach per channel.
WorkingRows noisy_field(std::size_t rows, std::size_t columns, std::array<float, 3> colour,
                        std::array<float, 3> noise, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  WorkingRows field(rows, WorkingRow(columns * 3));
  for (WorkingRow &row : field)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) row[x * 3 + c] = colour[c] + noise[c] * unit(random);
  return field;
}

float pixel_mean(const WorkingRow &row, std::size_t x) { return (row[x * 3] + row[x * 3 + 1] + row[x * 3 + 2]) / 3.0f; }

// Root mean square of one channel's departure from the pixel mean.
float colour_noise(const WorkingRows &rows, std::size_t columns, std::size_t channel) {
  double sum = 0.0;
  for (const WorkingRow &row : rows)
    for (std::size_t x = 0; x < columns; ++x) {
      const double d = row[x * 3 + channel] - pixel_mean(row, x);
      sum += d * d;
    }
  return static_cast<float>(std::sqrt(sum / static_cast<double>(rows.size() * columns)));
}

TEST(ColourNoise, ColourNoiseFallsAndEveryPixelKeepsItsLevel) {
  const std::size_t columns = 40;
  const WorkingRows before = noisy_field(30, columns, {2200, 2200, 2200}, {15, 60, 250}, 7);
  WorkingRows after = before;
  smooth_colour_noise(after, columns, 2);
  for (std::size_t y = 0; y < before.size(); ++y)
    for (std::size_t x = 0; x < columns; ++x)
      ASSERT_NEAR(pixel_mean(after[y], x), pixel_mean(before[y], x), 0.01f) << y << "," << x;
  // 25 pixels a window: the departures' noise falls to about a fifth.
  EXPECT_LT(colour_noise(after, columns, 2), colour_noise(before, columns, 2) / 3.5f);
  EXPECT_LT(colour_noise(after, columns, 1), colour_noise(before, columns, 1) / 3.5f);
}

TEST(ColourNoise, NeutralDetailAndFlatColourStayAsTheyAre) {
  // A sharp neutral edge above a flat coloured field: no colour moves, and
  // the edge's level is untouched.
  const std::size_t columns = 12;
  WorkingRows rows(6, WorkingRow(columns * 3));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      const float level = x < 5 ? 300.0f : 3600.0f;
      const std::array<float, 3> v = y < 3 ? std::array<float, 3>{level, level, level}
                                           : std::array<float, 3>{1800.0f, 1500.0f, 1200.0f};
      for (std::size_t c = 0; c < 3; ++c) rows[y][x * 3 + c] = v[c];
    }
  WorkingRows smoothed = rows;
  smooth_colour_noise(smoothed, columns, 2);
  EXPECT_EQ(smoothed, rows);
}

TEST(ColourNoise, ColourMixesOnlyBetweenPixelsOfAboutOneLevel) {
  // A grey half and a blue half side by side; the blue half's level lies
  // `step` above the grey's. Within the level reach the colours mix at the
  // border; beyond it neither half takes the other's colour.
  const std::size_t columns = 10;
  for (float step : {0.0f, kColourNoiseLevelReach - 10.0f, kColourNoiseLevelReach + 10.0f, 1500.0f}) {
    SCOPED_TRACE(step);
    WorkingRows rows(5, WorkingRow(columns * 3));
    for (WorkingRow &row : rows)
      for (std::size_t x = 0; x < columns; ++x) {
        const std::array<float, 3> v = x < 5 ? std::array<float, 3>{1000.0f, 1000.0f, 1000.0f}
                                             : std::array<float, 3>{800.0f + step, 900.0f + step, 1300.0f + step};
        for (std::size_t c = 0; c < 3; ++c) row[x * 3 + c] = v[c];
      }
    WorkingRows smoothed = rows;
    smooth_colour_noise(smoothed, columns, 2);
    const float grey_blue = smoothed[2][4 * 3 + 2] - pixel_mean(smoothed[2], 4);  // the grey next to the border
    if (step <= kColourNoiseLevelReach)
      EXPECT_NEAR(grey_blue, 300.0f * 2.0f / 5.0f, 0.01f);  // two of the window's five columns are blue
    else
      EXPECT_EQ(smoothed, rows);
  }
}

TEST(ColourNoise, WindowsAtTheBorderUseOnlyPixelsInside) {
  // One coloured pixel in the corner of a 3 × 3 frame of one level: a
  // window of radius 2 covers the whole frame from every pixel, so each
  // pixel's departure becomes the frame's mean departure, a ninth of the
  // corner's.
  WorkingRows rows(3, WorkingRow(9, 1000.0f));
  rows[0][0] = 1600.0f;  // departures (+600, -300, -300)
  rows[0][1] = 700.0f;
  rows[0][2] = 700.0f;
  smooth_colour_noise(rows, 3, 2);
  for (std::size_t y = 0; y < 3; ++y)
    for (std::size_t x = 0; x < 3; ++x) {
      EXPECT_NEAR(rows[y][x * 3] - 1000.0f, 600.0f / 9.0f, 1e-3f) << y << "," << x;
      EXPECT_NEAR(rows[y][x * 3 + 1] - 1000.0f, -300.0f / 9.0f, 1e-3f);
      EXPECT_NEAR(rows[y][x * 3 + 2] - 1000.0f, -300.0f / 9.0f, 1e-3f);
    }
}

TEST(ColourNoise, APixelsResultDependsOnlyOnItsNeighbourhood) {
  // A tall frame is smoothed a band of rows at a time; a pixel's result must
  // not depend on where the bands fall: the rows of a strip cut out of the
  // frame, far enough from the strip's ends, come out as in the whole frame.
  const std::size_t columns = 9, radius = 2;
  const WorkingRows frame = noisy_field(700, columns, {1500, 1500, 1500}, {40, 120, 400}, 5);
  WorkingRows whole = frame;
  smooth_colour_noise(whole, columns, radius);
  for (std::size_t first : {0u, 250u, 254u, 300u, 509u, 640u}) {
    const std::size_t end = std::min<std::size_t>(first + 20, frame.size());
    WorkingRows strip(frame.begin() + static_cast<std::ptrdiff_t>(first), frame.begin() + static_cast<std::ptrdiff_t>(end));
    smooth_colour_noise(strip, columns, radius);
    for (std::size_t y = first + radius; y + radius < end; ++y) EXPECT_EQ(strip[y - first], whole[y]) << "row " << y;
  }
}

TEST(ColourNoise, BandsReadOnlyUpToTheirReachAndNotTheRowsAboveThem) {
  // Rows filled in only when a band's reach asks for them (the others hold
  // NaN, which would spread into any pixel that read them), and each row
  // taken away once smoothed: band by band, the rows come out as the whole
  // frame's smoothing makes them.
  for (const std::size_t radius : {1u, 2u}) {
    const std::size_t columns = 11, height = 600;
    const WorkingRows frame = noisy_field(height, columns, {1800, 1800, 1800}, {40, 120, 400}, 9);
    WorkingRows whole = frame;
    smooth_colour_noise(whole, columns, radius);

    WorkingRows rows(height, WorkingRow(columns * 3, std::nanf("")));
    WorkingRows result(height);
    ColourNoiseBands bands(height, columns, radius);
    std::size_t filled = 0, taken = 0, steps = 0;
    while (!bands.done()) {
      for (; filled < bands.reach(); ++filled) rows[filled] = frame[filled];
      const std::size_t smoothed = bands.smooth_next(rows);
      ASSERT_EQ(smoothed, bands.smoothed_end());
      for (; taken < smoothed; ++taken) result[taken] = std::exchange(rows[taken], WorkingRow());
      ++steps;
    }
    EXPECT_GT(steps, 2u);
    EXPECT_EQ(taken, height);
    for (std::size_t y = 0; y < height; ++y) ASSERT_EQ(result[y], whole[y]) << "radius " << radius << ", row " << y;
  }
}

// The rule itself, one pixel at a time: m + the mean departure of the
// window's pixels within reach of m, the window clipped to the frame.
WorkingRows smoothed_by_the_rule(const WorkingRows &rows, std::size_t columns, std::size_t radius) {
  WorkingRows out = rows;
  const std::size_t height = rows.size();
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      const float m = pixel_mean(rows[y], x);
      float r = 0.0f, g = 0.0f, count = 0.0f;
      for (std::size_t j = y > radius ? y - radius : 0; j <= std::min(y + radius, height - 1); ++j)
        for (std::size_t k = x > radius ? x - radius : 0; k <= std::min(x + radius, columns - 1); ++k) {
          const float n = pixel_mean(rows[j], k);
          if (std::abs(n - m) > kColourNoiseLevelReach) continue;
          r += rows[j][3 * k] - n;
          g += rows[j][3 * k + 1] - n;
          count += 1.0f;
        }
      out[y][3 * x] = clamp_working(m + r / count);
      out[y][3 * x + 1] = clamp_working(m + g / count);
      out[y][3 * x + 2] = clamp_working(m - r / count - g / count);
    }
  return out;
}

// Every pixel, at the border, in the run of pixels taken side by side and
// in what is left of a row after it, comes out as the rule gives it, to the
// bit; levels that part by more than the reach included.
TEST(ColourNoise, EveryPixelFollowsTheRule) {
  for (const std::size_t columns : {1u, 3u, 12u, 37u, 300u})
    for (const std::size_t radius : {1u, 2u}) {
      SCOPED_TRACE(::testing::Message() << columns << " columns, radius " << radius);
      WorkingRows rows = noisy_field(270, columns, {1800, 1800, 1800}, {60, 200, 700}, 13);
      const WorkingRows expected = smoothed_by_the_rule(rows, columns, radius);
      smooth_colour_noise(rows, columns, radius);
      for (std::size_t y = 0; y < rows.size(); ++y) ASSERT_EQ(rows[y], expected[y]) << "row " << y;
    }
}

TEST(ColourNoise, RadiusZeroAndEmptyFramesChangeNothing) {
  const WorkingRows before = noisy_field(5, 7, {1000, 2000, 3000}, {100, 100, 100}, 3);
  WorkingRows after = before;
  smooth_colour_noise(after, 7, 0);
  EXPECT_EQ(after, before);
  WorkingRows none;
  smooth_colour_noise(none, 7, 2);
  EXPECT_TRUE(none.empty());
}

TEST(ColourNoise, ValuesStayOnTheWorkingScale) {
  WorkingRows rows(1, WorkingRow{4095.0f, 4095.0f, 0.0f, 0.0f, 0.0f, 4095.0f});
  smooth_colour_noise(rows, 2, 1);
  for (float v : rows[0]) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 4095.0f);
  }
}

// The fault the smoothing mends: a light grey whose blue is noisy, through
// a cube that is steep and then flat at the top, prints with a yellow cast
// although its mean working values are neutral.
TEST(ColourNoise, ANoisyLightGreyPrintsNeutralThroughASteepTop) {
  const std::size_t rows = 48, columns = 48;
  ColourCube cube = testing::identity_cube(33);
  for (float &v : cube.values) v = std::min(1.0f, 1.6f * v);  // clips at 0.625 of the scale

  // A density table that is its own index and a polynomial that passes
  // each channel through: a count of 300 + 4v reads working value v.
  ColourPolynomial polynomial;
  for (std::size_t c = 0; c < 3; ++c) polynomial.rows[c][c] = 1.0f;
  std::vector<float> table(kLargestDensityIndex + 1);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(i);

  const WorkingRows field = noisy_field(rows, columns, {2500, 2500, 2500}, {20, 20, 500}, 11);
  std::vector<std::uint16_t> scan(rows * columns * 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t j = 0; j < columns * 3; ++j) scan[y * columns * 3 + j] = static_cast<std::uint16_t>(300.0f + 4.0f * std::round(field[y][j]));
  const auto view = ImageOf<const std::uint16_t>::row_major(scan.data(), rows, columns, 3);

  auto channel_means = [&](std::size_t radius) {
    const Image16 out = develop_frame(view, polynomial, table, cube, nullptr, std::nullopt, std::nullopt, kStepNone,
                                      {}, nullptr, std::nullopt, false, 1, radius);
    std::array<double, 3> mean{};
    for (std::size_t y = 2; y < rows - 2; ++y)
      for (std::size_t x = 2; x < columns - 2; ++x)
        for (std::size_t c = 0; c < 3; ++c) mean[c] += out.at(y, x, c) / 65535.0;
    for (double &m : mean) m /= static_cast<double>((rows - 4) * (columns - 4));
    return mean;
  };
  const std::array<double, 3> plain = channel_means(0), smoothed = channel_means(2);
  EXPECT_GT(plain[0] - plain[2], 0.03) << "the steep top no longer casts a noisy grey: the fixture shows nothing";
  EXPECT_LT(std::abs(smoothed[0] - smoothed[2]), 0.01);
  EXPECT_LT(std::abs(smoothed[1] - smoothed[2]), 0.01);
}

}  // namespace
}  // namespace korvel
