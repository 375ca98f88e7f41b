/*
 * Runs the EBP pipeline on small synthetic frames and checks both the pixels and the returned
 * analysis record. ebp_process rewrites an interleaved 16-bit RGB buffer in place, so tests that
 * need the input afterwards copy it first. Inside, a frame takes two forms: integer planes of
 * levels × 16, which are analysed and filtered to obtain the statistics, and float planes, which
 * are rendered with them and written back. One test repeats that sequence by hand, while others
 * call single stages on planes with known values.
 */
#include "ebp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ebp_gamma.h"
#include "ebp_levels.h"
#include "ebp_noise.h"
#include "ebp_test_support.h"
#include "failure.h"

namespace korvel {
namespace {

using ebp_testing::in_arena;
using ebp_testing::uniform_float_planes;

// Samples are interleaved as R, G, B per pixel, so the result holds w × h × 3 values, the size
// ebp_process expects.
std::vector<std::uint16_t> uniform_frame(std::size_t w, std::size_t h, std::uint16_t r, std::uint16_t g,
                                         std::uint16_t b) {
  std::vector<std::uint16_t> f;
  for (std::size_t i = 0; i < w * h; ++i) f.insert(f.end(), {r, g, b});
  return f;
}

// A frame with smooth colour gradients, a few hard edges and grain.
std::vector<std::uint16_t> textured_frame(std::size_t w, std::size_t h, unsigned seed) {
  // The draws follow row, column and channel order, so a seed fixes the frame.
  // std::normal_distribution may differ between standard libraries, so tests should compare
  // relations, not literal pixel values from this frame.
  std::mt19937 rng(seed);
  std::normal_distribution<double> grain(0.0, 900.0);
  std::vector<std::uint16_t> f(w * h * 3);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) {
      // x / 13 and y / 11 are integer divisions, which form flat patches with hard edges; the ramp
      // is computed in double because 40000.0 comes first.
      const double base = 6000.0 + 40000.0 * x / w + ((x / 13 + y / 11) % 3 == 0 ? 9000.0 : 0.0);
      const double tint[3] = {1.0, 0.85 + 0.1 * y / h, 0.7};
      for (std::size_t ch = 0; ch < 3; ++ch)
        f[(y * w + x) * 3 + ch] =
            static_cast<std::uint16_t>(std::clamp(base * tint[ch] + grain(rng), 0.0, 65535.0));
    }
  return f;
}

TEST(Ebp, MeanLevelRoundsToLevelsAndSaturates) {
  // The function returns the sum of the rounded levels, not their mean. With (s + 8) / 16, 7 gives
  // 0, 8 gives 1 and 24 gives 2, while 4095 would give 256 and is held at 255.
  const std::vector<std::int16_t> plane{0, 7, 8, 24, 4095};
  EXPECT_EQ(ebp_mean_level(plane), 0u + 0u + 1u + 2u + 255u);
  EbpIntPlanes p = ebp_int_planes_new(2, 1);
  p.planes[0] = {16, 32};
  p.planes[1] = {48, 64};
  p.planes[2] = {80, 96};
  EXPECT_DOUBLE_EQ(ebp_frame_mean_level(p), 21.0 / 6.0);
  // An empty frame has no samples to divide by and must yield 0 rather than NaN.
  EXPECT_EQ(ebp_frame_mean_level(ebp_int_planes_new(0, 0)), 0.0);
}

TEST(Ebp, UniformNeutralFramesComeBackUnchanged) {
  // 12345 and 40000 are not multiples of 257, so they survive only if the fraction of a level is
  // kept: 12345 / 257 is about 48.04, while the rounded level 48 would come back as 12336.
  for (std::uint16_t v : {0, 257, 12345, 40000, 65535}) {
    std::vector<std::uint16_t> frame = uniform_frame(25, 24, v, v, v);
    const std::vector<std::uint16_t> before = frame;
    const EbpAnalysis a = ebp_process(frame.data(), frame.size(), 25, 24, false, 2.0);
    EXPECT_EQ(frame, before) << v;
    EXPECT_EQ(a.gamma, 1.0);
    EXPECT_EQ(a.noise, 0.0);
    EXPECT_EQ(a.curve_applied, 0u);
    EXPECT_EQ(a.gain_g, 1.0);
  }
}

TEST(Ebp, FramesBelow3x3SkipTheNoiseButGetGamma) {
  // A 2 × 2 grey frame at level 128 with the gamma fixed at 1.5: levels are
  // the identity, the neutral gamma gives 255 (128/255)^1.5, and the grey is
  // too bright for the dark cleanup.
  std::vector<std::uint16_t> frame = uniform_frame(2, 2, 128 * 257, 128 * 257, 128 * 257);
  const EbpAnalysis a = ebp_process(frame.data(), frame.size(), 2, 2, true, 1.5);
  EXPECT_EQ(a.gamma, 1.5);
  EXPECT_EQ(a.noise, 0.0);
  // 255 × (128/255)^1.5 is about 90.687 levels; times 257 that is 23306.6, which rounds to 23307.
  for (std::uint16_t v : frame) EXPECT_EQ(v, 23307);
  std::vector<std::uint16_t> single = uniform_frame(1, 1, 3000, 9000, 20000);
  const EbpAnalysis s = ebp_process(single.data(), single.size(), 1, 1, false, 2.0);
  EXPECT_EQ(s.noise, 0.0);
}

TEST(Ebp, FixedGammaUsesTheLimitItself) {
  std::vector<std::uint16_t> frame = textured_frame(40, 30, 1);
  EXPECT_EQ(ebp_process(frame.data(), frame.size(), 40, 30, true, 1.25).gamma, 1.25);
}

TEST(Ebp, AnalysisRecordOfATexturedFrame) {
  std::vector<std::uint16_t> frame = textured_frame(64, 48, 2);
  const std::vector<std::uint16_t> before = frame;
  const EbpAnalysis a = ebp_process(frame.data(), frame.size(), 64, 48, false, 2.0);
  EXPECT_NE(frame, before);
  EXPECT_GT(a.noise, 0.0);  // the grain differs between red and blue
  EXPECT_GE(a.gamma, 0.7);
  EXPECT_LE(a.gamma, 2.0);
  EXPECT_GT(a.mean_level, 0.0);
  EXPECT_LT(a.black_r, a.white_r);
  // 765 is 3 × 255, the full range summed over the channels. If each channel spanned 204 levels,
  // the gain would be 765 / 612 = 1.25 times the curve slope.
  EXPECT_DOUBLE_EQ(a.contrast_gain,
                   765.0 / ((a.white_r - a.black_r) + (a.white_g - a.black_g) + (a.white_b - a.black_b)) *
                       a.curve_slope);
}

TEST(Ebp, ProcessIsTheStagesInOrder) {
  // ebp_process equals running the public stages by hand.
  const std::size_t w = 33, h = 27;
  std::vector<std::uint16_t> frame = textured_frame(w, h, 3);
  EbpIntPlanes coarse = ebp_int_planes_new(w, h);
  EbpFloatPlanes fine = ebp_float_planes_new(w, h);
  for (std::size_t i = 0; i < w * h; ++i)
    for (std::size_t ch = 0; ch < 3; ++ch) {
      // Adding 128 rounds to the nearest level: 12345 becomes 48, stored as 768. The float plane
      // below keeps 48.04.
      coarse.planes[ch][i] = static_cast<std::int16_t>((frame[3 * i + ch] + 128) / 257 * 16);
      fine.planes[ch][i] = static_cast<float>(frame[3 * i + ch]) / 257.0f;
    }
  // The analysis has to see the unfiltered planes, since the filter changes them in place. The
  // mean level is then replaced by one measured after filtering.
  EbpAnalysis expected = ebp_analyse(coarse, false, 2.0);
  ebp_int_noise_filter(coarse);
  expected.mean_level = ebp_frame_mean_level(coarse);
  ebp_render(fine, expected, true, true);

  const EbpAnalysis a = ebp_process(frame.data(), frame.size(), w, h, false, 2.0);
  EXPECT_EQ(a.mean_level, expected.mean_level);
  EXPECT_EQ(a.gamma, expected.gamma);
  EXPECT_EQ(a.noise, expected.noise);
  for (std::size_t i = 0; i < w * h; ++i)
    for (std::size_t ch = 0; ch < 3; ++ch) {
      // Adding 0.5 before the truncating cast rounds to nearest. The range is tested first because
      // converting an out-of-range float to an integer is undefined.
      const float v = fine.planes[ch][i] * 257.0f + 0.5f;
      const std::uint16_t u = v <= 0.0f ? 0 : v >= 65535.0f ? 65535 : static_cast<std::uint16_t>(v);
      ASSERT_EQ(frame[3 * i + ch], u) << i << " " << ch;
    }
}

TEST(Ebp, DarkNeutralCleanup) {
  struct Case {
    const char *what;
    std::array<float, 3> in;
    double mean_level;
    std::array<float, 3> out;
  };
  // mean level 10: t_dark 5, t_neutral 3.
  const Case cases[] = {
      {"not dark: kept", {5, 5, 5}, 10.0, {5, 5, 5}},
      {"dark and neutral: its grey", {2, 2, 2}, 10.0, {2, 2, 2}},
      {"dark, spread 2 of 3: mostly grey", {3, 1, 2}, 10.0, {2.0f + 1.0f / 6, 2.0f - 1.0f / 6, 2.0f}},
      {"dark and colourful: the smoothed colour", {6, 0, 0}, 10.0, {6, 0, 0}},
      // grey 3.5: w = 0.75, spread 2: n = 5/6; 0.375 of the pixel plus 0.625 of the grey.
      {"partly dark: partly blended", {4.5f, 2.5f, 3.5f}, 10.0, {3.875f, 3.125f, 3.5f}},
  };
  for (const Case &c : cases) {
    // On a uniform frame smoothing changes nothing, so the outputs show the blend alone. In the
    // third case a sixth of the pixel and five sixths of the grey give 3/6 + 10/6 = 2 + 1/6 for
    // red.
    EbpFloatPlanes p = uniform_float_planes(3, 2, c.in[0], c.in[1], c.in[2]);
    ebp_dark_neutral_cleanup(p, c.mean_level);
    for (std::size_t ch = 0; ch < 3; ++ch) EXPECT_NEAR(p.planes[ch][4], c.out[ch], 1e-5) << c.what << " " << ch;
  }
}

TEST(Ebp, RenderSkipsStagesBySize) {
  // A 2 × 2 frame: no noise filter even when asked; the cleanup still runs.
  EbpAnalysis a;
  a.mean_level = 10.0;
  EbpFloatPlanes p = uniform_float_planes(2, 2, 2, 2, 2);
  // One differing sample gives the cleanup's smoothing something to act on.
  p.planes[0][0] = 3.0f;
  ebp_render(p, a, false, true);
  EbpFloatPlanes q = uniform_float_planes(2, 2, 2, 2, 2);
  q.planes[0][0] = 3.0f;
  // The comparison below is exact, so the neutral gamma pass is repeated here to reproduce its
  // float rounding too.
  ebp_gamma_float(q, 1.0, 1.0, false);
  ebp_dark_neutral_cleanup(q, 10.0);
  EXPECT_EQ(p.planes, q.planes);
  // A 1 × 1 frame: levels and gamma only.
  EbpFloatPlanes one = uniform_float_planes(1, 1, 2, 2, 2);
  ebp_render(one, a, true, true);
  EXPECT_NEAR(one.planes[0][0], 2.0f, 1e-5);
}

TEST(Ebp, BrokenPreconditionIsAnInternalFailure) {
  std::vector<std::uint16_t> frame(12, 0);
  // A 2 × 2 frame needs 12 samples and a 3 × 2 frame 18. In the last call 2^62 × 4 wraps to 0 in
  // 64 bits, and the size must still be refused.
  EXPECT_THROW(ebp_process(frame.data(), 11, 2, 2, false, 2.0), InternalError);
  EXPECT_THROW(ebp_process(frame.data(), 12, 3, 2, false, 2.0), InternalError);
  EXPECT_THROW(ebp_process(frame.data(), 12, std::uint64_t{1} << 62, 4, false, 2.0), InternalError);
}

TEST(Ebp, ResultsDoNotDependOnTheThreadCount) {
  // Each run builds its own frame from the same seed because processing overwrites it. Equality is
  // exact, even for the doubles, so a parallel sum whose order varied with the worker count could
  // fail here.
  auto run = [] {
    std::vector<std::uint16_t> frame = textured_frame(150, 110, 4);
    const EbpAnalysis a = ebp_process(frame.data(), frame.size(), 150, 110, false, 2.0);
    return std::make_tuple(frame, a.gamma, a.noise, a.mean_level, a.contrast_gain, a.dark, a.light);
  };
  EXPECT_EQ(in_arena(1, run), in_arena(8, run));
}

}  // namespace
}  // namespace korvel
