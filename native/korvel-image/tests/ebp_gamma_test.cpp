#include "ebp_gamma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "ebp_measuring_scale.h"
#include "ebp_test_support.h"

namespace korvel {
namespace {

using ebp_testing::in_arena;
using ebp_testing::random_int_planes;
using ebp_testing::to_vector;
using ebp_testing::uniform_float_planes;
using ebp_testing::uniform_int_planes;

TEST(EbpGamma, TablesAreTheIdentityForGammaOneAndUnitGain) {
  const EbpGammaTable a = ebp_gamma_lut(1.0);
  const EbpGammaTable b = ebp_gamma_gain_lut(1.0, 1.0);
  for (std::size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(a[i], static_cast<std::int32_t>(i));
    EXPECT_EQ(b[i], 4096);
  }
}

TEST(EbpGamma, GainTableAtBlack) {
  struct Case {
    double gamma, gc;
    std::int32_t b0;
  };
  // Above 1 the curve's slope at black is 0 (half the gain); below 1 it is
  // infinite and read as 1.
  for (const Case &c : {Case{2.0, 1.0, 2048}, Case{2.0, 1.3, static_cast<std::int32_t>(std::floor(2048 / 1.3 + 0.5))},
                        Case{1.4, 0.8, 2560}, Case{0.8, 1.0, 4096},
                        Case{0.8, 1.3, static_cast<std::int32_t>(std::floor(4096 / 1.3 + 0.5))}})
    EXPECT_EQ(ebp_gamma_gain_lut(c.gc, c.gamma)[0], c.b0) << c.gamma << " " << c.gc;
  const EbpGammaTable a = ebp_gamma_lut(2.0);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[128], 64);
  EXPECT_EQ(a[255], 255);
}

TEST(EbpGamma, IntegerApplicationDividesTowardZero) {
  // Levels (100, 50, 30): grey 60, A[60] = 14, B[60] = 3012; colour terms
  // +29, -7 (not -8) and -22.
  EbpIntPlanes p = uniform_int_planes(2, 1, 100, 50, 30);
  ebp_gamma_int(p, ebp_gamma_lut(2.0), ebp_gamma_gain_lut(1.0, 2.0));
  EXPECT_EQ(p.planes[0][0], 43 * 16);
  EXPECT_EQ(p.planes[1][0], 7 * 16);
  EXPECT_EQ(p.planes[2][0], 0);
}

TEST(EbpGamma, IdentityKeepsBothPlaneKinds) {
  EbpIntPlanes p = random_int_planes(17, 9, 3);
  const EbpIntPlanes before = p;
  ebp_gamma_int(p, ebp_gamma_lut(1.0), ebp_gamma_gain_lut(1.0, 1.0));
  EXPECT_EQ(p.planes, before.planes);

  EbpFloatPlanes f = ebp_testing::random_float_planes(17, 9, 4);
  const EbpFloatPlanes fbefore = f;
  ebp_gamma_float(f, 1.0, 1.0, false);
  for (std::size_t ch = 0; ch < 3; ++ch)
    for (std::size_t i = 0; i < f.planes[ch].size(); ++i) EXPECT_NEAR(f.planes[ch][i], fbefore.planes[ch][i], 1e-4);
}

TEST(EbpGamma, FloatApplicationCoresSmallColourDifferences) {
  struct Case {
    std::array<float, 3> in;
    double gamma;
    bool coring;
    std::array<float, 3> out;
  };
  const Case cases[] = {
      {{110, 100, 90}, 1.0, true, {109.5f, 100, 90.5f}},
      {{100.6f, 100, 99.4f}, 1.0, true, {100.3f, 100, 99.7f}},
      {{110, 100, 90}, 1.0, false, {110, 100, 90}},
      {{128, 128, 128}, 2.0, true, {64.25098f, 64.25098f, 64.25098f}},
      {{0, 0, 0}, 0.8, true, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    EbpFloatPlanes p = uniform_float_planes(1, 1, c.in[0], c.in[1], c.in[2]);
    ebp_gamma_float(p, c.gamma, 1.0, c.coring);
    for (std::size_t ch = 0; ch < 3; ++ch) EXPECT_NEAR(p.planes[ch][0], c.out[ch], 1e-3) << ch;
  }
}

TEST(EbpGamma, BlurredLuminanceDividesBeforeScaling) {
  struct Case {
    int r, g, b;
    std::uint16_t y;
  };
  for (const Case &c : {Case{100, 50, 30, 7680}, Case{1, 1, 0, 128}, Case{1, 0, 0, 0}, Case{255, 255, 255, 32640}}) {
    const EbpIntPlanes p = uniform_int_planes(6, 5, c.r, c.g, c.b);
    for (std::uint16_t v : ebp_blurred_luminance(p)) EXPECT_EQ(v, c.y);
  }
  const std::vector<std::uint16_t> y{7680, 65535, 63, 64};
  const EbpHistogram bins = ebp_luminance_bins(y);
  EXPECT_EQ(bins[60], 1u);
  EXPECT_EQ(bins[255], 1u);
  EXPECT_EQ(bins[0], 1u);
  EXPECT_EQ(bins[1], 1u);
}

TEST(EbpGamma, HistogramCentreLeavesOutTheExtremes) {
  struct Case {
    const char *what;
    std::vector<std::pair<int, std::uint64_t>> bins;
    bool found;
    double mean;
    std::int32_t median;
  };
  const Case cases[] = {
      {"two outer bins each side are dropped", {{10, 5}, {20, 5}, {100, 10}, {110, 10}, {200, 5}, {210, 5}}, true, 105.0, 100},
      {"66 levels between the inner extremes are enough", {{10, 1}, {20, 1}, {50, 2}, {86, 1}, {90, 1}}, true, 50.0, 50},
      {"65 levels are not", {{10, 1}, {20, 1}, {50, 2}, {85, 1}, {90, 1}}, false, 0, 0},
      {"nothing left between them", {{10, 1}, {20, 1}, {200, 1}, {210, 1}}, false, 0, 0},
      {"an empty histogram", {}, false, 0, 0},
  };
  for (const Case &c : cases) {
    EbpHistogram h{};
    std::uint64_t n = 0;
    for (auto [bin, count] : c.bins) {
      h[static_cast<std::size_t>(bin)] = count;
      n += count;
    }
    const auto centre = ebp_histogram_centre(h, n);
    ASSERT_EQ(centre.has_value(), c.found) << c.what;
    if (centre) {
      EXPECT_DOUBLE_EQ(centre->mean, c.mean) << c.what;
      EXPECT_EQ(centre->median, c.median) << c.what;
    }
  }
}

TEST(EbpGamma, EdgeGammaTakesTheEdgeLevelHalfWayTo0_4882) {
  // Columns A A B B: the 1-2-1 blur moves only the two middle columns, by
  // ±3200, which exceeds 0.75 σ; their levels are 100 and 200, Q = 150/255.
  const std::size_t w = 4, h = 6;
  std::vector<std::uint16_t> y5(w * h);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) y5[y * w + x] = x < 2 ? 12800 : 25600;
  const auto j = ebp_edge_gamma(y5, w, h);
  ASSERT_TRUE(j.has_value());
  EXPECT_NEAR(*j, 1.1674694118744755, 1e-12);
  // A flat plane has no edge pixels.
  EXPECT_FALSE(ebp_edge_gamma(std::vector<std::uint16_t>(w * h, 9000), w, h).has_value());
}

// A bright frame: dark patches in a row on a light ground, every sample
// moved by grain uniform in -grain..grain.
EbpIntPlanes grainy_patches(unsigned seed, int grain) {
  const std::size_t w = 192, h = 128;
  EbpIntPlanes p = ebp_int_planes_new(w, h);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-grain, grain);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t column = x * 6 / w;
      const bool patch = y * 4 / h == 1 && column >= 1 && column <= 4;
      const int level = patch ? 10 + 30 * static_cast<int>(column) : 200;
      for (auto &plane : p.planes) plane[y * w + x] = static_cast<std::int16_t>(std::clamp(level + noise(rng), 0, 255) * 16);
    }
  return p;
}

TEST(EbpGamma, GrainDoesNotSetTheGamma) {
  // One scene under fine and under coarse grain (as two scans of one frame
  // differ when one of them is resampled): only the patches' edges count,
  // so both estimate the same gamma. Counting grain as edges took the
  // grainier one from 1.18 to 1.39.
  const EbpGammaEstimate finer = ebp_estimate_gamma(grainy_patches(1, 20));
  const EbpGammaEstimate coarser = ebp_estimate_gamma(grainy_patches(2, 40));
  ASSERT_GE(finer.mean, 125.0);  // bright enough for the edges alone to set the gamma
  ASSERT_GE(coarser.mean, 125.0);
  EXPECT_NEAR(finer.gamma, coarser.gamma, 0.02);
  // The edge level is that of the patches' borders: well below the ground's 1.6.
  EXPECT_LT(coarser.gamma, 1.2);
}

// A bright scene drawn at any size: a light ground ramping across from
// level 190 to 230 under two rows of darker patches placed in fractions of
// the frame. Every sample is moved by grain uniform in ±20 levels on the
// ground and ±8 on the patches, whatever the size: a finer scan holds the
// same picture in more pixels with the same grain in each, and the light
// tones, the dense parts of the negative, carry the most of it.
EbpIntPlanes bright_scene(std::size_t w, std::size_t h, unsigned seed) {
  EbpIntPlanes p = ebp_int_planes_new(w, h);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> ground_grain(-20, 20), patch_grain(-8, 8);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) {
      const double fx = (static_cast<double>(x) + 0.5) / static_cast<double>(w);
      const double fy = (static_cast<double>(y) + 0.5) / static_cast<double>(h);
      const auto column = static_cast<int>(fx * 8.0);
      const bool patch = ((fy > 0.2 && fy < 0.35) || (fy > 0.6 && fy < 0.75)) && column >= 1 && column <= 6;
      const int level = patch ? 20 + 25 * column + (fy > 0.5 ? 10 : 0) + patch_grain(rng)
                              : static_cast<int>(190.0 + 40.0 * fx) + ground_grain(rng);
      for (auto &plane : p.planes) plane[y * w + x] = static_cast<std::int16_t>(std::clamp(level, 0, 255) * 16);
    }
  return p;
}

TEST(EbpGamma, TheSameSceneEstimatesTheSameGammaAtEverySize) {
  // The blurs and the edge test are fixed in pixels. Read at the frame's own
  // size, the noisy ground's tail outnumbers the patches' edges on a large
  // frame and the estimate follows the ground's level (1.21 at 420 x 315,
  // 1.27 at 840 x 630, 1.37 at 1680 x 1260 and 1.47 at 2520 x 1890, printing
  // the frame darker). Read at one scale, the sizes differ only in how far
  // the grain is averaged down.
  struct Case {
    std::size_t width, height;  // the scene at a size read as it is
    std::size_t scale;          // and at whole multiples up to this
  };
  for (const Case c : {Case{420, 315, 6}, Case{315, 420, 4}, Case{500, 300, 5}}) {
    ASSERT_EQ(ebp_measuring_factor(c.width, c.height), 1u);
    const EbpGammaEstimate small = ebp_estimate_gamma(bright_scene(c.width, c.height, 5));
    ASSERT_GE(small.mean, 125.0);  // bright enough for the edges alone to set the gamma
    for (std::size_t k = 2; k <= c.scale; ++k) {
      const EbpGammaEstimate large = ebp_estimate_gamma(bright_scene(c.width * k, c.height * k, 6));
      EXPECT_NEAR(large.gamma, small.gamma, 0.05) << c.width * k << " x " << c.height * k;
    }
  }
}

TEST(EbpGamma, BlendAndLimits) {
  struct Case {
    double mean;
    std::int32_t median;
    double edge, expected;
  };
  const Case cases[] = {
      {50.0, 50, 1.9, 0.8045385421288042},    // mean ≤ 100: the mean/median estimate alone
      {112.5, 60, 1.2, 1.0744307821048849},   // half way between the two estimates
      {130.0, 60, 0.5, 0.7},                  // limited below
      {130.0, 60, 3.0, 2.0},                  // limited above
      {125.0, 60, 1.0, 1.0},                  // bright frame without edges
  };
  for (const Case &c : cases) EXPECT_NEAR(ebp_blend_gamma(c.mean, c.median, c.edge), c.expected, 1e-12) << c.mean;
}

TEST(EbpGamma, NarrowFramesEstimateOne) {
  const EbpIntPlanes p = uniform_int_planes(40, 30, 90, 120, 60);
  const EbpGammaEstimate e = ebp_estimate_gamma(p);
  EXPECT_EQ(e.gamma, 1.0);
  EXPECT_EQ(e.mean, 0.0);
  EXPECT_EQ(e.median, 0);
}

TEST(EbpGamma, ChoiceOfTheGamma) {
  EbpIntPlanes fixed = random_int_planes(23, 19, 8);
  EbpIntPlanes expected = fixed;
  EXPECT_EQ(ebp_neutral_gamma(fixed, true, 1.2, 1.5), 1.5);
  ebp_gamma_int(expected, ebp_gamma_lut(1.5), ebp_gamma_gain_lut(1.2, 1.5));
  EXPECT_EQ(fixed.planes, expected.planes);
  // The estimate is never below 0.7, so a lower limit always wins.
  EbpIntPlanes limited = random_int_planes(23, 19, 8);
  EXPECT_EQ(ebp_neutral_gamma(limited, false, 1.0, 0.5), 0.5);
  // A uniform frame estimates 1.0 and is left as it is.
  EbpIntPlanes uniform = uniform_int_planes(30, 30, 70, 70, 70);
  EXPECT_EQ(ebp_neutral_gamma(uniform, false, 1.0, 2.0), 1.0);
  for (auto s : uniform.planes[1]) EXPECT_EQ(s, 70 * 16);
}

TEST(EbpGamma, ResultsDoNotDependOnTheThreadCount) {
  auto run = [] {
    // Smooth bright structure with noise so the edge path runs.
    EbpIntPlanes p = random_int_planes(160, 140, 21, 0, 40);
    for (std::size_t i = 0; i < p.pixels; ++i) {
      const std::size_t x = i % 160, y = i / 160;
      const int base = (x / 20 + y / 35) % 2 ? 200 : 110;
      for (auto &plane : p.planes) plane[i] = static_cast<std::int16_t>(std::min(base + plane[i] / 16, 255) * 16);
    }
    const EbpGammaEstimate e = ebp_estimate_gamma(p);
    const double g = ebp_neutral_gamma(p, false, 1.1, 2.0);
    EbpFloatPlanes f = ebp_testing::random_float_planes(160, 140, 22);
    ebp_gamma_float(f, g, 1.1, true);
    return std::make_tuple(e.gamma, e.mean, e.median, g, p.planes, to_vector(f.planes[0]), to_vector(f.planes[2]));
  };
  const auto one = in_arena(1, run);
  EXPECT_EQ(one, in_arena(8, run));
  EXPECT_GE(std::get<1>(one), 100.0);  // the frame is bright enough for the edge estimate
}

}  // namespace
}  // namespace korvel
