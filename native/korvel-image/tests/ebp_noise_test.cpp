#include "ebp_noise.h"

#include <gtest/gtest.h>

#include "ebp_test_support.h"

namespace korvel {
namespace {

using ebp_testing::in_arena;
using ebp_testing::random_float_planes;
using ebp_testing::random_int_planes;
using ebp_testing::to_vector;
using ebp_testing::uniform_float_planes;
using ebp_testing::uniform_int_planes;

TEST(EbpNoise, SettingsFromTheNoiseLevel) {
  struct Case {
    float noise;
    std::int32_t radius, coring;
    double fine, coarse;
  };
  for (const Case &c : {Case{0.0f, 0, 0, 0.4, 0.2}, Case{0.3f, 3, 6, 1.0, 0.8}, Case{0.44f, 4, 9, 1.28, 1.0},
                        Case{1.0f, 10, 10, 1.5, 1.0}}) {
    const EbpNoiseSettings s = ebp_noise_settings(c.noise);
    EXPECT_EQ(s.radius, c.radius) << c.noise;
    EXPECT_EQ(s.coring, c.coring) << c.noise;
    EXPECT_NEAR(s.fine_gain, c.fine, 1e-6) << c.noise;
    EXPECT_NEAR(s.coarse_gain, c.coarse, 1e-6) << c.noise;
  }
}

TEST(EbpNoise, CoringTableHasADeadZoneAndRoundsTowardZero) {
  struct Case {
    std::int32_t coring;
    double gain;
    int detail, entry;
  };
  const Case cases[] = {
      {0, 0.4, -56, -21},  // trunc(-22.4 + 0.5)
      {0, 0.4, 10, 4},     // trunc(4.5)
      {6, 1.0, 10, 4},     // 10 - 6, trunc(4.5)
      {6, 1.0, -10, -3},   // -10 + 6, trunc(-3.5)
      {6, 1.0, 6, 0},      // inside the dead zone
      {6, 1.0, -6, 0},
      {6, 1.0, -7, 0},     // -1 + 0.5 truncates to 0
      {10, 1.5, 127, 176},
      {10, 1.5, -128, -176},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ebp_coring_table(c.coring, c.gain)[static_cast<std::size_t>(c.detail + 128)], c.entry)
        << c.coring << " " << c.detail;
}

TEST(EbpNoise, DetailIndexWrapsAroundAndCentresOn128) {
  // An impulse of 262 in a dark 5 × 5 plane: its three-tap blur is 62, so its
  // detail is +200, which wraps to the index 72 (and is cored as -56).
  std::vector<std::int32_t> luma(25, 0);
  luma[12] = 262;
  const auto d3 = ebp_detail(luma, 5, 5, 3);
  EXPECT_EQ(d3[12], 72);
  EXPECT_EQ(d3[7], 66);   // above: -62
  EXPECT_EQ(d3[17], 97);  // below: -31 (the lopsided column kernel)
  EXPECT_EQ(d3[11], 108); // left: -20
  EXPECT_EQ(d3[0], 128);  // untouched
  const std::vector<std::int32_t> flat(25, 77);
  for (auto v : ebp_detail(flat, 5, 5, 5)) EXPECT_EQ(v, 128);
}

TEST(EbpNoise, NoiseLevelOfACheckerboard) {
  // Red − blue alternating ±8: every inner Laplacian is 64, so S = n × 64
  // and X = n × 64 / (64 n − 64).
  const std::size_t w = 5, h = 5;
  std::vector<std::int32_t> red(w * h), blue(w * h);
  for (std::size_t i = 0; i < w * h; ++i) {
    const int s = ((i % w) + (i / w)) % 2 ? 1 : -1;
    red[i] = 100 + 4 * s;
    blue[i] = 100 - 4 * s;
  }
  EXPECT_FLOAT_EQ(ebp_noise_level(red, blue, w, h), 1.125f);
  EbpIntPlanes planes = ebp_int_planes_new(w, h);
  for (std::size_t i = 0; i < w * h; ++i) {
    planes.planes[0][i] = static_cast<std::int16_t>(red[i] * 16 + 15);  // fractions below a level are dropped
    planes.planes[2][i] = static_cast<std::int16_t>(blue[i] * 16);
  }
  EXPECT_FLOAT_EQ(ebp_noise_level(planes), 1.125f);
}

TEST(EbpNoise, NoiseLevelIsZeroWithoutInnerPixelsOrVariation) {
  struct Case {
    std::size_t w, h;
  };
  for (const Case &c : {Case{2, 9}, Case{9, 2}, Case{1, 1}, Case{3, 3}}) {
    const EbpIntPlanes p = random_int_planes(c.w, c.h, 2);
    EXPECT_EQ(ebp_noise_level(p), 0.0f) << c.w << "x" << c.h;
  }
  EXPECT_EQ(ebp_noise_level(uniform_int_planes(8, 8, 200, 30, 20)), 0.0f);
  // Samples above 255 levels count as 255.
  EbpIntPlanes bright = uniform_int_planes(6, 6, 255, 0, 255);
  bright.planes[0][14] = 4095;
  EXPECT_EQ(ebp_noise_level(bright), 0.0f);
}

TEST(EbpNoise, SmallFramesAreLeftAlone) {
  for (auto [w, h] : {std::pair<std::size_t, std::size_t>{2, 7}, {7, 2}, {1, 1}}) {
    EbpIntPlanes p = random_int_planes(w, h, 6);
    const EbpIntPlanes before = p;
    ebp_int_noise_filter(p);
    EXPECT_EQ(p.planes, before.planes);
    EbpFloatPlanes f = random_float_planes(w, h, 7);
    const EbpFloatPlanes fbefore = f;
    ebp_float_noise_filter(f, 0.3, true);
    EXPECT_EQ(f.planes, fbefore.planes);
  }
}

TEST(EbpNoise, IntegerFilterKeepsNeutralPixelsNeutral) {
  // A grey frame with structure: chroma is 128 everywhere, so every pixel
  // comes back grey (R = G = B = the cored luminance).
  EbpIntPlanes p = random_int_planes(20, 15, 9);
  p.planes[1] = p.planes[0];
  p.planes[2] = p.planes[0];
  ebp_int_noise_filter(p);
  for (std::size_t i = 0; i < p.pixels; ++i) {
    EXPECT_EQ(p.planes[0][i], p.planes[1][i]);
    EXPECT_EQ(p.planes[2][i], p.planes[1][i]);
  }
  EbpIntPlanes flat = uniform_int_planes(9, 8, 120, 120, 120);
  ebp_int_noise_filter(flat);
  for (const auto &plane : flat.planes)
    for (auto s : plane) EXPECT_EQ(s, 120 * 16);
}

TEST(EbpNoise, IntegerFilterSharpensAnImpulseWithoutNoise) {
  // No colour noise: K = 0, gains 0.4 and 0.2 on the details of a grey impulse.
  EbpIntPlanes p = uniform_int_planes(7, 7, 100, 100, 100);
  for (auto &plane : p.planes) plane[24] = 150 * 16;
  ebp_int_noise_filter(p);
  EXPECT_GT(p.planes[1][24], 150 * 16);
  EXPECT_LT(p.planes[1][23], 100 * 16);
  EXPECT_EQ(p.planes[0][24], p.planes[1][24]);
}

TEST(EbpNoise, FloatFilterOnAUniformGreyFrame) {
  struct Case {
    double noise;
    bool coring;
    float expected;
  };
  // X = 0.3: P = 1, so the luminance drops by 1/3; the chroma is 0, so the
  // edge mask is 0 and edge_offset does not act.
  for (const Case &c : {Case{0.0, true, 100.0f}, Case{0.3, true, 100.0f - 1.0f / 3.0f}, Case{0.3, false, 100.0f},
                        Case{0.05, true, 100.0f - 0.5f / 3.0f}}) {
    EbpFloatPlanes p = uniform_float_planes(6, 5, 100, 100, 100);
    ebp_float_noise_filter(p, c.noise, c.coring);
    for (const auto &plane : p.planes)
      for (float v : plane) EXPECT_NEAR(v, c.expected, 1e-5) << c.noise;
  }
}

TEST(EbpNoise, FloatFilterPullsColourAtChromaEdges) {
  // Left half reddish, right half bluish: with chroma coring the chroma edge
  // mask takes colour out near the boundary, far from it the flat colour stays.
  auto render = [](bool coring) {
    EbpFloatPlanes p = ebp_float_planes_new(16, 8);
    for (std::size_t i = 0; i < p.pixels; ++i) {
      const bool left = i % 16 < 8;
      p.planes[0][i] = left ? 140.0f : 100.0f;
      p.planes[1][i] = 120.0f;
      p.planes[2][i] = left ? 100.0f : 140.0f;
    }
    ebp_float_noise_filter(p, 0.2, coring);
    return p;
  };
  const EbpFloatPlanes plain = render(false), cored = render(true);
  // Far from the edge both keep the flat colour apart from the luminance offset.
  EXPECT_NEAR(plain.planes[0][0], 140.0f, 1e-3);
  EXPECT_LT(cored.planes[1][7] - cored.planes[1][0], 0.0f);  // green pulled at the edge
}

TEST(EbpNoise, ResultsDoNotDependOnTheThreadCount) {
  auto run = [] {
    EbpIntPlanes p = random_int_planes(90, 70, 12, 60, 180);
    ebp_int_noise_filter(p);
    EbpFloatPlanes f = random_float_planes(90, 70, 13, 40, 200);
    ebp_float_noise_filter(f, 0.7, true);
    EbpFloatPlanes g = random_float_planes(90, 70, 14, 40, 200);
    ebp_float_noise_filter(g, 0.31, false);
    return std::make_tuple(p.planes, to_vector(f.planes[0]), to_vector(f.planes[1]), to_vector(f.planes[2]),
                           to_vector(g.planes[1]));
  };
  EXPECT_EQ(in_arena(1, run), in_arena(8, run));
}

}  // namespace
}  // namespace korvel
