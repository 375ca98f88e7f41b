#include "quorix24.h"

#include <gtest/gtest.h>

#include <random>

#include "colour_noise.h"
#include "ebp.h"
#include "ebp_noise.h"
#include "ebp_test_support.h"
#include "failure.h"

namespace korvel {
namespace {

using ebp_testing::in_arena;

// A balanced frame in working values: a warm gradient with blocks and grain.
std::vector<WorkingRow> frame_rows(std::size_t width, std::size_t height, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> grain(0.0f, 25.0f);
  std::vector<WorkingRow> rows(height, WorkingRow(3 * width));
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) {
      const float base = 900.0f + 2200.0f * static_cast<float>(x) / static_cast<float>(width) +
                         ((x / 9 + y / 7) % 3 == 0 ? 500.0f : 0.0f);
      const float tint[3] = {1.05f, 1.0f, 0.9f};
      for (std::size_t ch = 0; ch < 3; ++ch)
        rows[y][3 * x + ch] = std::clamp(base * tint[ch] + grain(rng), 0.0f, 4095.0f);
    }
  return rows;
}

std::vector<std::uint16_t> samples_of(const Image16 &image) {
  return std::vector<std::uint16_t>(image.data, image.data + image.rows * image.columns * image.channels);
}

TEST(Quorix24Contrast, CurveKeepsBlackMidAndWhite) {
  for (std::int32_t contrast : {-5000, -950, -500, 300, 1000}) {
    const auto table = quorix24_contrast_table(contrast);
    ASSERT_EQ(table.size(), 65536u);
    EXPECT_EQ(table[0], 0) << contrast;
    EXPECT_EQ(table[30326], 30326) << contrast;  // t = 118
    EXPECT_EQ(table[65535], 65535) << contrast;
  }
}

TEST(Quorix24Contrast, CurveValues) {
  struct Case {
    std::int32_t contrast;
    std::size_t sample;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {1000, 257 * 59, 7582},    // exponent 2: 118 (1/2)^2 = 29.5
      {1000, 257 * 187, 56861},  // exponent 2 above the pivot: 255 − 137 (68/137)^2
      {-500, 257 * 59, 21444},   // exponent 0.5
      {-951, 257 * 59, 29293},   // exponent held at 0.05
  };
  for (const Case &c : cases) EXPECT_EQ(quorix24_contrast_table(c.contrast)[c.sample], c.expected) << c.contrast;
}

TEST(Quorix24Contrast, ExponentIsHeldAt0_05) {
  const auto held = quorix24_contrast_table(-951);
  EXPECT_EQ(quorix24_contrast_table(-1000), held);
  EXPECT_EQ(quorix24_contrast_table(-3000), held);
  const auto edge = quorix24_contrast_table(-950);
  for (std::size_t v = 0; v < held.size(); ++v) EXPECT_LE(std::abs(edge[v] - held[v]), 1) << v;
}

TEST(Quorix24Contrast, AppliesTheTableInPlace) {
  Image16 image = Image16::zeros(7, 5, 3);
  std::mt19937 rng(3);
  for (std::size_t i = 0; i < 7 * 5 * 3; ++i) image.data[i] = static_cast<std::uint16_t>(rng());
  const std::vector<std::uint16_t> before = samples_of(image);
  const auto table = quorix24_contrast_table(300);
  quorix24_contrast(image, 300);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(image.data[i], table[before[i]]);
  Image16 copy = Image16::zeros(7, 5, 3);
  std::copy(before.begin(), before.end(), copy.data);
  quorix24_contrast(copy, 0);
  EXPECT_EQ(samples_of(copy), before);
}

TEST(Quorix24Contrast, NeedsACompactImage) {
  Image16 image = Image16::zeros(4, 6, 3);
  Image16 every_other = Image16::borrow(image.data, 4, 3, 3, 18, 6);
  EXPECT_THROW(quorix24_contrast(every_other, 200), InternalError);
  EXPECT_NO_THROW(quorix24_contrast(every_other, 0));
}

TEST(Quorix24Convert, EmptyFrames) {
  struct Case {
    std::vector<WorkingRow> rows;
    std::size_t height;
  };
  const Case cases[] = {{{}, 0}, {{{1.0f, 2.0f}, {3.0f}}, 2}};
  for (const Case &c : cases) {
    for (const Image16 &image : {quorix24_convert(c.rows, true), quorix24_convert_with(c.rows, EbpAnalysis{}, true)}) {
      EXPECT_EQ(image.rows, c.height);
      EXPECT_EQ(image.columns, 0u);
      EXPECT_EQ(image.channels, 3u);
    }
  }
  const EbpAnalysis a = quorix24_analyse({}, std::nullopt);
  EXPECT_EQ(a.mean_level, 0.0);
  EXPECT_EQ(a.gamma, 1.0);
  EXPECT_EQ(a.noise, 0.0);
  EXPECT_EQ(a.gain_r, 1.0);
}

TEST(Quorix24Convert, ConvertIsConvertWithItsOwnAnalysis) {
  // The converter's analysis is quorix24_analyse's, except for the mean level,
  // which it measures after the integer noise filter.
  const std::vector<WorkingRow> rows = frame_rows(48, 36, 1);
  EbpAnalysis analysis = quorix24_analyse(rows, std::nullopt);
  Quorix24Planes planes = lut_rows_to_planes(rows, std::nullopt, true, false);
  EXPECT_EQ(static_cast<double>(ebp_noise_level(*planes.ints)), analysis.noise);
  EXPECT_GT(analysis.noise, 0.0);
  ebp_int_noise_filter(*planes.ints);
  EXPECT_NE(ebp_frame_mean_level(*planes.ints), analysis.mean_level);
  analysis.mean_level = ebp_frame_mean_level(*planes.ints);
  for (bool noise_filter : {true, false}) {
    const Image16 direct = quorix24_convert(rows, noise_filter);
    const Image16 with = quorix24_convert_with(rows, analysis, noise_filter);
    ASSERT_EQ(direct.rows, 36u);
    ASSERT_EQ(direct.columns, 48u);
    EXPECT_EQ(samples_of(direct), samples_of(with)) << noise_filter;
  }
  EXPECT_NE(samples_of(quorix24_convert(rows, true)), samples_of(quorix24_convert(rows, false)));
}

// A frame of a grey at the table's 18 % node (working 1536) on a ground
// from `low` to `high` across it, striped every ten pixels so that the
// ground's edges lie in its own tones, with a little grain.
std::vector<WorkingRow> grey_on_ground(float low, float high) {
  constexpr std::size_t width = 160, height = 100;
  std::mt19937 rng(7);
  std::normal_distribution<float> grain(0.0f, 6.0f);
  std::vector<WorkingRow> rows(height, WorkingRow(3 * width));
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) {
      const bool patch = x >= 60 && x < 100 && y >= 30 && y < 70;
      const float ground = low + (high - low) * static_cast<float>(x) / static_cast<float>(width) +
                           (x / 10 % 2 == 0 ? 60.0f : -60.0f);
      for (std::size_t ch = 0; ch < 3; ++ch)
        rows[y][3 * x + ch] = std::clamp((patch ? 1536.0f : ground) + grain(rng), 0.0f, 4095.0f);
    }
  return rows;
}

// The mean green of the grey patch's middle, 0..1.
double patch_level(const Image16 &image) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t y = 40; y < 60; ++y)
    for (std::size_t x = 70; x < 90; ++x, ++n) sum += image.at(y, x, 1);
  return sum / static_cast<double>(n) / 65535.0;
}

TEST(Quorix24Convert, AFramesGreyPrintsWhereTheBalanceLeftItWhateverItsKey) {
  // The scene balance puts each frame's 18 % grey on the table's grey; a
  // high-key frame has no deep tones and its edges lie in its light ones.
  // Stretched to its own histogram and given a gamma from its edges, it
  // printed that grey far darker than a normal frame did (more than a stop
  // on the scene set); the conversion now prints both alike.
  const std::vector<WorkingRow> normal = grey_on_ground(900.0f, 2300.0f);
  const std::vector<WorkingRow> high_key = grey_on_ground(1850.0f, 2300.0f);
  const double normal_level = patch_level(quorix24_convert(normal, true));
  const double high_key_level = patch_level(quorix24_convert(high_key, true));
  EXPECT_NEAR(normal_level, 0.45, 0.03);
  EXPECT_NEAR(high_key_level, normal_level, 0.01);
  for (const auto *rows : {&normal, &high_key}) {
    const EbpAnalysis a = quorix24_analyse(*rows, std::nullopt);
    EXPECT_EQ(a.curve_applied, 0u);
    EXPECT_EQ(a.gamma, 1.0);
    EXPECT_EQ(a.contrast_gain, 1.0);
    for (std::size_t ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(a.gain(ch), 1.0);
      EXPECT_EQ(a.offset(ch), 0);
    }
  }
  // The frame's own levels and gamma estimate, as the EBP step makes them,
  // take the high-key frame's grey down by more than a stop's worth.
  Quorix24Planes planes = lut_rows_to_planes(high_key, std::nullopt, true, false);
  EbpAnalysis stretched = ebp_analyse(*planes.ints, false, 2.0);
  ebp_int_noise_filter(*planes.ints);
  stretched.mean_level = ebp_frame_mean_level(*planes.ints);
  EXPECT_LT(patch_level(quorix24_convert_with(high_key, stretched, true)), normal_level - 0.1);
}

TEST(Quorix24Convert, SmoothedColourIsConvertedWithTheRowsOwnAnalysis) {
  // The noise is measured on the frame as it is; only the colours the
  // conversion prints are the smoothed ones.
  const std::vector<WorkingRow> rows = frame_rows(48, 36, 4);
  WorkingRows smoothed = rows;
  smooth_colour_noise(smoothed, 48, 2);
  EbpAnalysis analysis = quorix24_analyse(rows, std::nullopt);
  Quorix24Planes planes = lut_rows_to_planes(rows, std::nullopt, true, false);
  ebp_int_noise_filter(*planes.ints);
  analysis.mean_level = ebp_frame_mean_level(*planes.ints);
  const Image16 direct = quorix24_convert(rows, true, 2);
  EXPECT_EQ(samples_of(direct), samples_of(quorix24_convert_with(smoothed, analysis, true)));
  EXPECT_EQ(samples_of(quorix24_convert_with(rows, analysis, true, 2)), samples_of(direct));
  EXPECT_NE(samples_of(direct), samples_of(quorix24_convert(rows, true)));
}

TEST(Quorix24Convert, AnalyseAppliesTheOffset) {
  const std::vector<WorkingRow> rows = frame_rows(30, 20, 2);
  std::vector<WorkingRow> shifted = rows;
  const Quorix24Offset offset{150.0f, -80.0f, 40.0f};
  for (auto &row : shifted)
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::clamp(row[i] + offset[i % 3], 0.0f, 4095.0f);
  const EbpAnalysis a = quorix24_analyse(rows, offset);
  const EbpAnalysis b = quorix24_analyse(shifted, std::nullopt);
  EXPECT_EQ(a.mean_level, b.mean_level);
  EXPECT_EQ(a.noise, b.noise);
  EXPECT_NE(a.mean_level, quorix24_analyse(rows, std::nullopt).mean_level);
}

TEST(Quorix24Convert, ResultsDoNotDependOnTheThreadCount) {
  const std::vector<WorkingRow> rows = frame_rows(120, 90, 3);
  auto run = [&] {
    Image16 image = quorix24_convert(rows, true);
    quorix24_contrast(image, -250);
    const EbpAnalysis a = quorix24_analyse(rows, Quorix24Offset{10.0f, 0.0f, -10.0f});
    return std::make_tuple(samples_of(image), a.gamma, a.mean_level, a.noise);
  };
  EXPECT_EQ(in_arena(1, run), in_arena(8, run));
}

}  // namespace
}  // namespace korvel
