#include "ebp_levels.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <utility>

#include "ebp.h"
#include "ebp_test_support.h"

namespace korvel {
namespace {

using ebp_testing::in_arena;
using ebp_testing::random_int_planes;
using ebp_testing::to_vector;
using ebp_testing::uniform_int_planes;

// Half the pixels at `low`, half at `high`.
EbpHistogram two_spikes(int low, int high, std::uint64_t pixels) {
  EbpHistogram h{};
  h[static_cast<std::size_t>(low)] += pixels / 2;
  h[static_cast<std::size_t>(high)] += pixels - pixels / 2;
  return h;
}

TEST(EbpLevels, PercentileCountsFallToZeroOnSmallFrames) {
  // Every pixel at level 100: the low point is 100 once black_count is 1
  // (500 pixels), the high point once white_count is 1 (334 pixels).
  struct Case {
    std::uint64_t pixels;
    std::int32_t low, high;
  };
  for (const Case &c : {Case{499, 0, 100}, Case{500, 100, 100}, Case{333, 0, 255}, Case{334, 0, 100}}) {
    EbpHistogram h{};
    h[100] = c.pixels;
    const EbpChannelPoints p = ebp_channel_points({h, h, h}, c.pixels);
    EXPECT_EQ(p.low[0], c.low) << c.pixels;
    EXPECT_EQ(p.high[0], c.high) << c.pixels;
  }
}

TEST(EbpLevels, BlackAndWhitePointRules) {
  struct Case {
    const char *what;
    std::array<std::array<int, 2>, 3> low_high;
    std::array<std::int32_t, 3> black, white;
  };
  const Case cases[] = {
      {"red above the average high: whites lean to 255 through red",
       {{{20, 200}, {35, 180}, {40, 160}}},
       {20, 30, 40},
       {227, 222, 217}},
      {"red at or below the average: whites move half way to the average",
       {{{20, 150}, {30, 200}, {10, 190}}},
       {20, 15, 10},
       {165, 190, 185}},
      {"green with nothing between its points keeps white = high and black = low",
       {{{20, 150}, {100, 100}, {10, 190}}},
       {20, 100, 10},
       {(150 + 255) / 2, 100, ((190 + 150) / 2 + 255) / 2}},
  };
  const std::uint64_t n = 10000;
  for (const Case &c : cases) {
    std::array<EbpHistogram, 3> h{};
    for (std::size_t ch = 0; ch < 3; ++ch) h[ch] = two_spikes(c.low_high[ch][0], c.low_high[ch][1], n);
    const EbpChannelPoints p = ebp_channel_points(h, n);
    EXPECT_EQ(p.black, c.black) << c.what;
    EXPECT_EQ(p.white, c.white) << c.what;
  }
}

TEST(EbpLevels, GainsStretchTheNarrowestChannelTo128AtMost) {
  struct Case {
    std::array<std::int32_t, 3> black, white;
    std::array<double, 3> gain;
    std::array<std::int32_t, 3> offset;
    double contrast_base;
  };
  const Case cases[] = {
      // Ranges 60, 90, 120 become 128, 192, 255 (the last limited).
      {{10, 20, 30}, {70, 110, 150}, {255.0 / 128, 255.0 / 192, 1.0}, {10, 20, 30}, 765.0 / 270},
      // Ranges of 128 and more stay.
      {{0, 5, 50}, {200, 155, 180}, {255.0 / 200, 255.0 / 150, 255.0 / 130}, {0, 5, 50}, 765.0 / 480},
      // A zero range anywhere gives identity gains and zero offsets.
      {{10, 20, 30}, {10, 110, 150}, {1.0, 1.0, 1.0}, {0, 0, 0}, 765.0 / 210},
      // A white below its black counts as range 0.
      {{90, 20, 30}, {80, 110, 150}, {1.0, 1.0, 1.0}, {0, 0, 0}, 765.0 / 210},
      {{7, 7, 7}, {7, 7, 7}, {1.0, 1.0, 1.0}, {0, 0, 0}, 1.0},
  };
  for (const Case &c : cases) {
    EbpChannelPoints p;
    p.black = c.black;
    p.white = c.white;
    const EbpGains g = ebp_gains(p);
    EXPECT_EQ(g.gain, c.gain);
    EXPECT_EQ(g.offset, c.offset);
    EXPECT_DOUBLE_EQ(g.contrast_base, c.contrast_base);
  }
}

TEST(EbpLevels, EightBitTableRoundsHalfUpAndClamps) {
  const EbpLut8 a = ebp_levels_lut8(1.5, 0);
  EXPECT_EQ(a[1], 2);
  EXPECT_EQ(a[3], 5);
  EXPECT_EQ(a[5], 8);
  EXPECT_EQ(a[200], 255);
  const EbpLut8 b = ebp_levels_lut8(2.0, 10);
  EXPECT_EQ(b[5], 0);
  EXPECT_EQ(b[10], 0);
  EXPECT_EQ(b[11], 2);
}

// A luminance histogram with `per_bin` pixels in each of the bins lo..hi.
EbpHistogram flat_luminance(int lo, int hi, std::uint64_t per_bin) {
  EbpHistogram h{};
  for (int b = lo; b <= hi; ++b) h[static_cast<std::size_t>(b)] = per_bin;
  return h;
}

TEST(EbpLevels, ToneCurveDecision) {
  struct Case {
    const char *what;
    EbpHistogram luminance;
    std::uint64_t pixels;
    bool red_high;
    std::int32_t dark, light;
    bool applied;
    std::int32_t dark_out, light_out;
  };
  const Case cases[] = {
      {"below 278 pixels thr is 0", flat_luminance(100, 101, 100), 277, false, 3, 252, false, 0, 0},
      {"full range: light above 249 and dark below 6", flat_luminance(2, 253, 100), 25200, false, 3, 252, false, 0, 0},
      {"fewer than 64 levels", flat_luminance(100, 150, 100), 5100, false, 99, 151, false, 0, 0},
      {"room for a curve", flat_luminance(20, 230, 100), 21100, false, 19, 231, true, 12, 243},
      {"room for a curve, red high", flat_luminance(20, 230, 100), 21100, true, 19, 231, true, 12, 237},
      {"empty histogram", EbpHistogram{}, 1000, false, 255, 3, false, 0, 0},
  };
  for (const Case &c : cases) {
    const EbpToneCurve t = ebp_tone_curve(c.luminance, c.pixels, c.red_high);
    EXPECT_EQ(t.dark, c.dark) << c.what;
    EXPECT_EQ(t.light, c.light) << c.what;
    EXPECT_EQ(t.applied, c.applied) << c.what;
    if (c.applied) {
      EXPECT_EQ(t.dark_out, c.dark_out) << c.what;
      EXPECT_EQ(t.light_out, c.light_out) << c.what;
      EXPECT_DOUBLE_EQ(t.mid_slope, (16.0 * c.light_out - 16.0 * c.dark_out) / (16.0 * c.light - 16.0 * c.dark));
      EXPECT_DOUBLE_EQ(t.upper_slope, (4080.0 - 16.0 * c.light_out) / (4080.0 - 16.0 * c.light));
    }
  }
}

EbpToneCurve example_curve() {
  EbpToneCurve c;
  c.dark = 19;
  c.light = 231;
  c.applied = true;
  c.dark_out = 12;
  c.light_out = 243;
  c.mid_slope = (243.0 - 12.0) / (231.0 - 19.0);
  c.upper_slope = 0.5;
  return c;
}

TEST(EbpLevels, TwelveBitTables) {
  const EbpLut12 levels = ebp_levels_lut12(255.0 / 128, 20);
  EXPECT_EQ(levels.size(), 4096u);
  EXPECT_EQ(levels[320], 0);
  EXPECT_EQ(levels[1000], 1360);  // floor(1354.69) requantised to level 85
  EXPECT_EQ(levels[4095], 4080);
  const EbpLut12 identity = ebp_levels_lut12(1.0, 0);
  for (int v = 0; v < 4096; v += 16) EXPECT_EQ(identity[static_cast<std::size_t>(v)], v);

  const EbpLut12 curve = ebp_curve_lut12(1.0, 0, example_curve());
  struct Case {
    int v, expected;
  };
  for (const Case &c : {Case{160, 96}, Case{1600, 1600}, Case{3840, 3968}, Case{4095, 4080}, Case{0, 0}})
    EXPECT_EQ(curve[static_cast<std::size_t>(c.v)], c.expected) << c.v;
}

TEST(EbpLevels, TableLookUpClampsTheSample) {
  EbpLut12 table(4096);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint16_t>(i / 2);
  std::vector<std::int16_t> plane{0, 100, 4095, 4096, 30000, -5};
  ebp_apply_lut12(table, plane);
  EXPECT_EQ(plane, (std::vector<std::int16_t>{0, 50, 2047, 2047, 2047, 0}));
}

TEST(EbpLevels, FloatLevelsWithAndWithoutTheCurve) {
  EbpAnalysis plain;
  EXPECT_FLOAT_EQ(ebp_levels_float(20.0f, 10, 2.0, plain), 20.0f);
  EXPECT_FLOAT_EQ(ebp_levels_float(5.0f, 10, 2.0, plain), 0.0f);
  EXPECT_FLOAT_EQ(ebp_levels_float(200.0f, 10, 2.0, plain), 255.0f);
  EXPECT_FLOAT_EQ(ebp_levels_float(12.25f, 0, 1.0, plain), 12.25f);

  EbpAnalysis curved;
  const EbpToneCurve c = example_curve();
  curved.curve_applied = 1;
  curved.dark16 = 16.0 * c.dark;
  curved.light16 = 16.0 * c.light;
  curved.dark_out16 = 16.0 * c.dark_out;
  curved.light_out16 = 16.0 * c.light_out;
  curved.mid_slope = c.mid_slope;
  curved.upper_slope = c.upper_slope;
  struct Case {
    float x, expected;
  };
  for (const Case &k : {Case{9.5f, 6.0f}, Case{19.0f, 12.0f}, Case{231.0f, 243.0f}, Case{255.0f, 255.0f}, Case{0.0f, 0.0f}})
    EXPECT_NEAR(ebp_levels_float(k.x, 0, 1.0, curved), k.expected, 1e-4) << k.x;
}

TEST(EbpLevels, UniformFrameOfAtLeast500PixelsIsLeftAlone) {
  EbpIntPlanes planes = uniform_int_planes(30, 30, 100, 100, 100);
  const EbpAnalysis a = ebp_levels(planes);
  EXPECT_EQ(a.curve_applied, 0u);
  EXPECT_EQ(a.gain_r, 1.0);
  EXPECT_EQ(a.gain_g, 1.0);
  EXPECT_EQ(a.gain_b, 1.0);
  EXPECT_EQ(a.offset_r, 0);
  EXPECT_EQ(a.contrast_gain, 1.0);
  EXPECT_EQ(a.curve_slope, 1.0);
  for (const auto &plane : planes.planes)
    for (auto s : plane) EXPECT_EQ(s, 1600);
}

TEST(EbpLevels, SmallUniformFrameIsStretched) {
  // 400 pixels: black_count 0 (low 0), white_count 1 (high 100): range 100 → 128.
  EbpIntPlanes planes = uniform_int_planes(20, 20, 100, 100, 100);
  const EbpAnalysis a = ebp_levels(planes);
  EXPECT_DOUBLE_EQ(a.gain_r, 255.0 / 128);
  EXPECT_EQ(a.white_r, 100);
  EXPECT_EQ(a.black_g, 0);
  EXPECT_DOUBLE_EQ(a.contrast_gain, 765.0 / 300);
  EXPECT_EQ(a.dark, 198);
  EXPECT_EQ(a.light, 200);
  EXPECT_EQ(a.curve_applied, 0u);
  for (const auto &plane : planes.planes)
    for (auto s : plane) EXPECT_EQ(s, 3184);  // floor(1600 × 255/128) = 3187 → level 199
}

TEST(EbpLevels, ResultsDoNotDependOnTheThreadCount) {
  auto run = [] {
    EbpIntPlanes planes = random_int_planes(150, 120, 5, 20, 230);
    // A smooth ramp on red so the channels differ.
    for (std::size_t i = 0; i < planes.planes[0].size(); ++i)
      planes.planes[0][i] = static_cast<std::int16_t>((i % 150) * 16);
    const EbpAnalysis a = ebp_levels(planes);
    return std::make_tuple(to_vector(planes.planes[0]), to_vector(planes.planes[1]), to_vector(planes.planes[2]),
                           a.gain_r, a.gain_g, a.gain_b, a.dark, a.light, a.curve_applied, a.contrast_gain);
  };
  EXPECT_EQ(in_arena(1, run), in_arena(8, run));
}

// A picture of noise between 40 and 200 whose outermost `width` rows and
// columns on the chosen sides are film base, as a frame cut at the very edge
// of its picture (tilted: on two sides only, or along part of a side)
// carries it. The line runs from the first row or column along `reach` of
// its side.
struct BaseBorder {
  const char *name;
  std::size_t width;
  bool left, top, right, bottom;
  std::size_t frame_width = 120, frame_height = 90;
  double reach = 1.0;
};

EbpIntPlanes with_base_border(const BaseBorder &border) {
  const std::size_t w = border.frame_width, h = border.frame_height;
  EbpIntPlanes planes = random_int_planes(w, h, 7, 40, 200);
  const std::int16_t base[3] = {6 * 16, 4 * 16, 9 * 16};
  const auto along_x = static_cast<std::size_t>(static_cast<double>(w) * border.reach);
  const auto along_y = static_cast<std::size_t>(static_cast<double>(h) * border.reach);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) {
      const bool across = x < along_x, down = y < along_y;
      const bool on = (border.left && x < border.width && down) || (border.right && x >= w - border.width && down) ||
                      (border.top && y < border.width && across) ||
                      (border.bottom && y >= h - border.width && across);
      if (on)
        for (std::size_t ch = 0; ch < 3; ++ch) planes.planes[ch][y * w + x] = base[ch];
    }
  return planes;
}

TEST(EbpLevels, AThinBorderOfFilmBaseDoesNotSetTheLevels) {
  EXPECT_FALSE(ebp_base_border(with_base_border({"none", 0, false, false, false, false})));
  // A tall frame has more pixels than one of its short sides has, times a
  // thousand: a line along that side holds fewer than the black points' 0.1 %.
  for (const BaseBorder &b : {BaseBorder{"one pixel all round", 1, true, true, true, true},
                              BaseBorder{"two pixels all round", 2, true, true, true, true},
                              BaseBorder{"tilted: left and top", 1, true, true, false, false},
                              BaseBorder{"bottom only", 1, false, false, false, true},
                              BaseBorder{"bottom of a tall frame", 1, false, false, false, true, 200, 1100},
                              BaseBorder{"half the bottom of a tall frame", 1, false, false, false, true, 200, 1100, 0.5},
                              BaseBorder{"a third of the top and left", 1, true, true, false, false, 200, 1100,
                                         1.0 / 3}}) {
    // The levels of the picture within the border, cut out as a frame of its own.
    const EbpIntPlanes plain = with_base_border({"none", 0, false, false, false, false, b.frame_width, b.frame_height});
    ASSERT_FALSE(ebp_base_border(plain)) << b.name;
    const std::size_t k = kEbpBaseBorder, w = plain.width, h = plain.height;
    EbpIntPlanes within = ebp_int_planes_new(w - 2 * k, h - 2 * k);
    for (std::size_t ch = 0; ch < 3; ++ch)
      for (std::size_t y = k; y < h - k; ++y)
        for (std::size_t x = k; x < w - k; ++x)
          within.planes[ch][(y - k) * (w - 2 * k) + x - k] = plain.planes[ch][y * w + x];
    const EbpAnalysis want = ebp_levels(within);
    ASSERT_GT(want.black_g, 20) << b.name;  // the picture's own black, far above the base

    EbpIntPlanes planes = with_base_border(b);
    EXPECT_TRUE(ebp_base_border(planes)) << b.name;
    const EbpAnalysis got = ebp_levels(planes);
    EXPECT_EQ(std::make_tuple(got.black_r, got.black_g, got.black_b, got.white_r, got.white_g, got.white_b),
              std::make_tuple(want.black_r, want.black_g, want.black_b, want.white_r, want.white_g, want.white_b))
        << b.name;
    EXPECT_EQ(std::make_tuple(got.gain_r, got.gain_g, got.gain_b, got.curve_applied, got.dark, got.light),
              std::make_tuple(want.gain_r, want.gain_g, want.gain_b, want.curve_applied, want.dark, want.light))
        << b.name;
    // The tables still reach the border: the base goes to black.
    EXPECT_EQ(planes.planes[1][b.top ? 0 : (h - 1) * w], 0) << b.name;
  }
}

TEST(EbpLevels, ADarkSubjectAtTheEdgeKeepsTheWholeFramesLevels) {
  // The left quarter is a dark wall reaching the edge: its pixels on the
  // border are no darker than those within, so the whole frame is measured,
  // on a small frame and on a tall one whose short side is counted against.
  for (const auto &[w, h] : {std::pair<std::size_t, std::size_t>{120, 90}, {200, 1100}}) {
    EbpIntPlanes planes = random_int_planes(w, h, 11, 40, 200);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> dark(5, 15);
    for (std::size_t y = 0; y < h; ++y)
      for (std::size_t x = 0; x < w / 4; ++x)
        for (auto &plane : planes.planes) plane[y * w + x] = static_cast<std::int16_t>(dark(rng) * 16);
    EXPECT_FALSE(ebp_base_border(planes)) << w << " x " << h;
  }
  // Frames too small for a border to leave out are measured whole.
  EXPECT_FALSE(ebp_base_border(uniform_int_planes(6, 40, 10, 10, 10)));
}

TEST(EbpLevels, AThinBorderOfFilmBaseDoesNotSetTheGamma) {
  // Blocks of flat tone with edges between them, mostly light, so that the
  // gamma is read from the picture's edges.
  constexpr std::size_t w = 96, h = 72, k = kEbpBaseBorder;
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> level(90, 235);
  EbpIntPlanes framed = ebp_int_planes_new(w, h);
  for (std::size_t by = 0; by < h; by += 8)
    for (std::size_t bx = 0; bx < w; bx += 8) {
      const int v = level(rng);
      for (std::size_t y = by; y < by + 8; ++y)
        for (std::size_t x = bx; x < bx + 8; ++x)
          for (auto &plane : framed.planes) plane[y * w + x] = static_cast<std::int16_t>(v * 16);
    }
  EbpIntPlanes within = ebp_inner_planes(framed, k);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
        for (auto &plane : framed.planes) plane[y * w + x] = 5 * 16;
  const EbpAnalysis want = ebp_analyse(within, false, 2.0);
  ASSERT_NE(want.gamma, 1.0);
  const EbpAnalysis got = ebp_analyse(framed, false, 2.0);
  EXPECT_EQ(got.gamma, want.gamma);
  EXPECT_EQ(got.dark, want.dark);
  // The picture within comes out as the frame of its own does.
  EXPECT_EQ(framed.planes[0][(h / 2) * w + w / 2], within.planes[0][(h / 2 - k) * (w - 2 * k) + w / 2 - k]);
}

}  // namespace
}  // namespace korvel
