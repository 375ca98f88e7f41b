#include "frame_finding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "film_strip.h"

namespace korvel {
namespace {

namespace syn = korvel::synthetic;

// The strip as the decoder would develop it: light × 65535 per channel.
Image16 developed(const syn::FilmStrip &strip) {
  Image16 image = Image16::zeros(strip.height, strip.width, 3);
  std::vector<float> row(strip.width * 3);
  for (std::uint32_t y = 0; y < strip.height; ++y) {
    syn::render_row(strip, y, row.data());
    for (std::size_t i = 0; i < row.size(); ++i) image.pixel_ptr(y, 0)[i] = static_cast<std::uint16_t>(row[i] * 65535.0f);
  }
  return image;
}

struct StripCase {
  std::uint32_t w, h;
  double angle;
};

// An image of one grey level per column band.
Image16 columns_image(std::size_t rows, const std::vector<std::uint16_t> &levels) {
  Image16 image = Image16::zeros(rows, levels.size(), 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < levels.size(); ++x)
      for (int c = 0; c < 3; ++c) image.at(y, x, c) = levels[x];
  return image;
}

TEST(FrameFinding, ClampFrameBox) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    SkewedBox box;
    std::uint64_t h, w;
    SkewedBox expected;
  } cases[] = {
      {{0, 5, 0, 5, 0}, 100, 100, {0, 16, 0, 16, 0}},
      {{0, 5, 0, 50, 0}, 10, 100, {0, 10, 0, 50, 0}},
      {{3, 5, 0, 50, 60}, 10, 100, {0, 10, 0, 50, 45}},
      {{95, 200, 90, 99, 0}, 100, 100, {84, 100, 84, 100, 0}},
      {{10, 90, 20, 80, -50}, 100, 100, {10, 90, 20, 80, -45}},
      {{10, 90, 20, 80, nan}, 100, 100, {10, 90, 20, 80, 0}},
      {{40, 30, 20, 80, 1.5f}, 100, 100, {40, 56, 20, 80, 1.5f}},
  };
  for (const auto &c : cases) {
    SkewedBox got = clamp_frame_box(c.box, c.h, c.w);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.bottom, c.expected.bottom);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.right, c.expected.right);
    EXPECT_EQ(got.angle, c.expected.angle);
  }
}

TEST(FrameFinding, ReportedAngles) {
  struct Case {
    float fine, reported;
  } cases[] = {{0.07f, 0.0f}, {-0.09f, 0.0f}, {0.33f, 0.35f}, {-1.125f, -1.15f}, {0.1f, 0.1f}, {2.0f, 2.0f}};
  for (const auto &c : cases) EXPECT_FLOAT_EQ(round_skew_angle(c.fine), c.reported) << c.fine;
}

TEST(FrameFinding, SmallImageTakesEveryEighthSample) {
  Image16 image = Image16::zeros(17, 9, 3);
  for (std::size_t y = 0; y < 17; ++y)
    for (std::size_t x = 0; x < 9; ++x)
      for (int c = 0; c < 3; ++c) image.at(y, x, c) = static_cast<std::uint16_t>(y * 100 + x * 3 + c);
  Image16 small = small_image(image);
  ASSERT_EQ(small.rows, 3u);
  ASSERT_EQ(small.columns, 2u);
  EXPECT_EQ(small.at(2, 1, 2), 16 * 100 + 8 * 3 + 2);
  EXPECT_EQ(small.at(1, 0, 0), 800);
}

TEST(FrameFinding, BoxBetweenEdgeLines) {
  // Columns: dark holder, bright base, picture (two runs split by a bright
  // line), bright base. The picture runs are equally long: the left one wins.
  std::vector<std::uint16_t> levels;
  auto add = [&](std::size_t n, std::uint16_t v) { levels.insert(levels.end(), n, v); };
  add(3, 100);     // dark
  add(4, 50000);   // bright base
  add(20, 20000);  // picture
  add(2, 50000);
  add(20, 15000);  // picture
  add(4, 50000);
  Image16 small = columns_image(30, levels);
  SmallBox box = find_box(small);
  EXPECT_EQ(box.c0, 7u);
  EXPECT_EQ(box.c1, 27u);
  EXPECT_EQ(box.r0, 0u);  // no edge rows: all rows, 30 / 50 = 0 shrink
  EXPECT_EQ(box.r1, 30u);
  EXPECT_TRUE(box.found);
  EXPECT_EQ(box.base[0], 50000.0f);
  EXPECT_TRUE(box.surrounded);
}

TEST(FrameFinding, DarkLinesBoundTheFrameOnlyOutsideTheBase) {
  // A dense band of the negative (a bright sky one or two stops over) is as
  // dark as the holder; with film base on both sides of it, it is picture.
  struct Case {
    std::vector<std::pair<std::size_t, std::uint16_t>> bands;  // columns and level, left to right
    std::size_t c0, c1;
  } cases[] = {
      // holder, base, picture with a dense band, base, holder
      {{{3, 100}, {4, 50000}, {10, 20000}, {6, 1500}, {10, 20000}, {4, 50000}, {3, 100}}, 7, 33},
      // a dense band at the picture's edge, inside the base
      {{{3, 100}, {4, 50000}, {6, 1500}, {20, 20000}, {4, 50000}, {3, 100}}, 7, 33},
      // the holder right against the picture on one side
      {{{3, 100}, {20, 20000}, {4, 50000}, {3, 100}}, 3, 23},
  };
  for (const Case &c : cases) {
    std::vector<std::uint16_t> levels;
    for (const auto &[n, v] : c.bands) levels.insert(levels.end(), n, v);
    SmallBox box = find_box(columns_image(30, levels));
    EXPECT_EQ(box.c0, c.c0) << levels.size() << " columns, " << c.bands.size() << " bands";
    EXPECT_EQ(box.c1, c.c1) << levels.size() << " columns, " << c.bands.size() << " bands";
  }
}

TEST(FrameFinding, SkewSampleStepKeepsSevenHundredFiftySamplesAcross) {
  struct Case {
    std::uint64_t h, w;
    std::size_t step;
  } cases[] = {{4000, 6000, 8}, {8000, 12000, 8}, {6000, 4000, 8}, {2667, 4000, 4}, {3000, 2999, 4}, {2999, 2000, 2},
               {1200, 1800, 2}, {1000, 1499, 1}, {600, 900, 1}, {0, 0, 1}};
  for (const auto &c : cases) EXPECT_EQ(skew_sample_step(c.h, c.w), c.step) << c.h << "x" << c.w;
}

TEST(FrameFinding, SkewOfSmallRaws) {
  // On the 1:8 sample alone a 900-pixel raw's half degree reads as none.
  const StripCase cases[] = {{900, 600, 0.5}, {900, 600, -0.35}, {600, 900, 0.25}, {1800, 1200, -0.5}, {1800, 1200, 0.2}};
  for (const auto &c : cases) {
    const FoundFrame found = find_frame(developed(syn::standard_strip(c.w, c.h, c.angle)));
    EXPECT_NEAR(found.box.angle, c.angle, 0.1) << c.w << "x" << c.h;
  }
}

TEST(FrameFinding, SurroundedOnlyByBaseOnTwoOppositeSides) {
  struct Case {
    std::vector<std::pair<std::size_t, std::uint16_t>> bands;  // columns and level, left to right
    bool surrounded;
  } cases[] = {
      {{{3, 100}, {4, 50000}, {30, 20000}, {4, 50000}, {3, 100}}, true},  // holder, base, picture, base, holder
      {{{4, 50000}, {30, 20000}, {4, 50000}}, true},
      {{{4, 50000}, {30, 20000}}, false},                                 // a flat light band along one side only
      {{{3, 100}, {30, 20000}, {4, 50000}}, false},
      {{{4, 50000}, {10, 20000}, {30, 15000}}, false},
  };
  for (const Case &c : cases) {
    std::vector<std::uint16_t> levels;
    for (const auto &[n, v] : c.bands) levels.insert(levels.end(), n, v);
    SmallBox box = find_box(columns_image(30, levels));
    EXPECT_TRUE(box.found);
    EXPECT_EQ(box.surrounded, c.surrounded) << levels.size() << " columns, " << c.bands.size() << " bands";
  }
}

TEST(FrameFinding, NoEdgeLinesGiveTheWholeImageShrunk) {
  // A checkerboard: every line mixes dark and light samples, so no line is
  // uniformly bright or dark.
  Image16 small = Image16::zeros(100, 500, 3);
  for (std::size_t y = 0; y < 100; ++y)
    for (std::size_t x = 0; x < 500; ++x)
      for (int c = 0; c < 3; ++c) small.at(y, x, c) = (x + y) % 2 ? 20000 : 5000;
  SmallBox box = find_box(small);
  EXPECT_EQ(box.c0, 10u);
  EXPECT_EQ(box.c1, 490u);
  EXPECT_EQ(box.r0, 2u);
  EXPECT_EQ(box.r1, 98u);
  EXPECT_FALSE(box.found);  // no bright line anywhere: no base here
  EXPECT_FALSE(box.surrounded);
}

TEST(FrameFinding, BaseFromBrightRowsWhenNoColumnIsBright) {
  Image16 small = Image16::zeros(40, 30, 3);
  for (std::size_t y = 0; y < 40; ++y)
    for (std::size_t x = 0; x < 30; ++x) {
      const bool edge = y < 5 || y >= 35;
      const std::uint16_t rgb[3] = {static_cast<std::uint16_t>(edge ? 52000 : 9000 + 50 * x),
                                    static_cast<std::uint16_t>(edge ? 33000 : 6000), 18000};
      for (int c = 0; c < 3; ++c) small.at(y, x, c) = rgb[c];
    }
  SmallBox box = find_box(small);
  EXPECT_EQ(box.r0, 5u);
  EXPECT_EQ(box.r1, 35u);
  ASSERT_TRUE(box.found);
  EXPECT_EQ(box.base, (std::array<float, 3>{52000, 33000, 18000}));
  EXPECT_TRUE(box.surrounded);  // base above and below
}

TEST(FrameFinding, SkewSearchFindsTheAngleOfARotatedEdge) {
  // The search needs a small image of a few hundred pixels to resolve a
  // tenth of a degree: a 2000-pixel strip gives one of 250.
  for (float angle : {-2.5f, 0.0f, 1.0f, 3.25f}) {
    syn::FilmStrip strip = syn::standard_strip(2000, 1336, angle);
    Image16 small = small_image(developed(strip));
    FloatPlane lum = luminance(small);
    FloatPlane mask{lum.rows, lum.columns, std::vector<float>(lum.values.size())};
    for (std::size_t i = 0; i < lum.values.size(); ++i) mask.values[i] = lum.values[i] > 0.75f * 0.5f * 65535 ? 1.f : 0.f;
    float coarse = skew_search(mask, -4.0f, 4.0f, 0.25f);
    EXPECT_NEAR(coarse, angle, 0.126f) << angle;
    float fine = skew_search(mask, coarse - 0.25f, coarse + 0.25f, 0.05f);
    EXPECT_NEAR(fine, angle, 0.11f) << angle;
  }
  EXPECT_EQ(skew_search(FloatPlane{20, 20, std::vector<float>(400, 1.0f)}, 1.0f, -1.0f, 0.25f), 0.0f);
  // A flat mask scores the same everywhere: the smallest |angle| wins.
  EXPECT_EQ(skew_search(FloatPlane{20, 20, std::vector<float>(400, 1.0f)}, -1.0f, 2.0f, 0.25f), 0.0f);
}

TEST(FrameFinding, FindsTheFrameOfASyntheticStrip) {
  const StripCase cases[] = {{800, 536, 0.0}, {2000, 1336, 1.5}, {1336, 2000, -2.2}, {2000, 1336, 0.6}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.angle);
    syn::FilmStrip strip = syn::standard_strip(c.w, c.h, c.angle);
    Image16 image = developed(strip);
    FoundFrame found = find_frame(image);
    EXPECT_NEAR(found.box.angle, c.angle, 0.101);
    EXPECT_FLOAT_EQ(found.box.angle * 20.0f, std::round(found.box.angle * 20.0f));
    // The box lies inside the true frame, short of it by about a fiftieth a
    // side plus the 8-pixel sampling.
    const double tolerance_x = (strip.frame_right - strip.frame_left) / 50.0 + 12;
    const double tolerance_y = (strip.frame_bottom - strip.frame_top) / 50.0 + 12;
    EXPECT_NEAR(static_cast<double>(found.box.left), strip.frame_left, tolerance_x);
    EXPECT_NEAR(static_cast<double>(found.box.right), strip.frame_right, tolerance_x);
    EXPECT_NEAR(static_cast<double>(found.box.top), strip.frame_top, tolerance_y);
    EXPECT_NEAR(static_cast<double>(found.box.bottom), strip.frame_bottom, tolerance_y);
    ASSERT_TRUE(found.base);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR((*found.base)[ch], strip.base[ch] * 65535.0f, 2.0f);
    EXPECT_TRUE(found.surrounded);
  }
}

// The box the finder proposes for a strip: the true frame (about its turned
// centre) less the fiftieth the search takes off each side, which it counts
// in whole samples: 8 pixels for every 50 sampled lines inside the frame.
SkewedBox expected_box(const syn::FilmStrip &strip) {
  const auto corners = syn::frame_corners(strip);
  double xc = 0, yc = 0;
  for (const auto &[x, y] : corners) xc += x / 4, yc += y / 4;
  const auto sampled = [](double lo, double hi) { return std::ceil(hi / 8) - std::ceil(lo / 8); };
  const double inset_x = 8 * std::floor(sampled(strip.frame_left, strip.frame_right) / 50);
  const double inset_y = 8 * std::floor(sampled(strip.frame_top, strip.frame_bottom) / 50);
  const double hw = (strip.frame_right - strip.frame_left) / 2 - inset_x;
  const double hh = (strip.frame_bottom - strip.frame_top) / 2 - inset_y;
  return {static_cast<std::uint64_t>(std::lround(yc - hh)), static_cast<std::uint64_t>(std::lround(yc + hh)),
          static_cast<std::uint64_t>(std::lround(xc - hw)), static_cast<std::uint64_t>(std::lround(xc + hw)),
          static_cast<float>(strip.angle_degrees)};
}

void expect_box_within_a_pixel(const FoundFrame &found, const syn::FilmStrip &strip) {
  const SkewedBox truth = expected_box(strip);
  const auto near = [](std::uint64_t got, std::uint64_t want) {
    return std::llabs(static_cast<long long>(got) - static_cast<long long>(want)) <= 1;
  };
  EXPECT_TRUE(near(found.box.top, truth.top) && near(found.box.bottom, truth.bottom) &&
              near(found.box.left, truth.left) && near(found.box.right, truth.right))
      << "found rows " << found.box.top << "-" << found.box.bottom << ", columns " << found.box.left << "-"
      << found.box.right << "; true rows " << truth.top << "-" << truth.bottom << ", columns " << truth.left << "-"
      << truth.right;
}

TEST(FrameFinding, EdgesBetweenTheSamplesArePlacedToThePixel) {
  // Each side's edge falls 0 … 7 pixels past a sampled line, each offset
  // once on every side over the table. A frame under 50 sampled lines down
  // (under 400 rows, as at 600 × 400) keeps every row to its bottom edge; a
  // larger one loses 8 pixels a side for every 50.
  struct Case {
    std::uint32_t w, h;
    double left, top, right, bottom;
  } cases[] = {
      {600, 400, 88, 53, 507, 350}, {600, 400, 89, 54, 508, 351}, {600, 400, 90, 55, 509, 344},
      {600, 400, 91, 48, 510, 345}, {600, 400, 92, 49, 511, 346}, {600, 400, 93, 50, 504, 347},
      {600, 400, 94, 51, 505, 348}, {600, 400, 95, 52, 506, 349}, {800, 536, 121, 67, 683, 470},
      {800, 536, 126, 68, 676, 467}, {800, 536, 131, 57, 681, 469},
  };
  for (const Case &c : cases) {
    syn::FilmStrip strip = syn::standard_strip(c.w, c.h);
    strip.frame_left = c.left, strip.frame_top = c.top, strip.frame_right = c.right, strip.frame_bottom = c.bottom;
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " frame " << c.left << "," << c.top << "-" << c.right
                                    << "," << c.bottom);
    const FoundFrame found = find_frame(developed(strip));
    EXPECT_EQ(found.box.angle, 0.0f);
    expect_box_within_a_pixel(found, strip);
  }
}

TEST(FrameFinding, ATurnedFrameIsPlacedToThePixel) {
  // The 600 × 400 frames keep every row (under 50 sampled lines down), so
  // nothing but the placing keeps film base off their top and bottom.
  struct Case {
    std::uint32_t w, h;
    double angle, left, top, right, bottom;
  } cases[] = {
      {600, 400, 0.4, 90, 48, 510, 352},
      {600, 400, -0.2, 93, 51, 507, 349},
      {900, 600, 0.5, 133, 75, 763, 527},
      {900, 600, -0.35, 139, 69, 757, 533},
      {1200, 800, 1.5, 181, 99, 1018, 701},
      {1200, 800, -2.2, 187, 102, 1013, 694},
  };
  for (const Case &c : cases) {
    syn::FilmStrip strip = syn::standard_strip(c.w, c.h, c.angle);
    strip.frame_left = c.left, strip.frame_top = c.top, strip.frame_right = c.right, strip.frame_bottom = c.bottom;
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.angle << " degrees");
    const FoundFrame found = find_frame(developed(strip));
    EXPECT_NEAR(found.box.angle, c.angle, 0.051);
    expect_box_within_a_pixel(found, strip);
    // No side reaches out over the film by half a pixel or more.
    const auto corners = syn::frame_corners(strip);
    const double yc = (corners[0][1] + corners[1][1] + corners[2][1] + corners[3][1]) / 4;
    const double hh = (c.bottom - c.top) / 2;
    EXPECT_GT(static_cast<double>(found.box.top), yc - hh - 0.5);
    EXPECT_LT(static_cast<double>(found.box.bottom), yc + hh + 0.5);
  }
}

TEST(FrameFinding, NoSkewSearchOnTinyOrUnfitImages) {
  // A small image of 15 rows skips the search even though the strip is skewed.
  FoundFrame tiny = find_frame(developed(syn::standard_strip(800, 120, 2.0)));
  EXPECT_EQ(tiny.box.angle, 0.0f);

  // More than 60 % above 0.75 × ref: a small frame on much base.
  syn::FilmStrip mostly_base = syn::standard_strip(800, 536, 2.0);
  mostly_base.frame_left = 350, mostly_base.frame_right = 450;
  mostly_base.frame_top = 220, mostly_base.frame_bottom = 300;
  mostly_base.holder_width = 0;
  EXPECT_EQ(find_frame(developed(mostly_base)).box.angle, 0.0f);

  // Less than 1 % above 0.75 × ref: a flat picture with a sprinkle of bright samples.
  Image16 flat = Image16::zeros(536, 800, 3);
  for (std::size_t y = 0; y < 536; ++y)
    for (std::size_t x = 0; x < 800; ++x)
      for (int c = 0; c < 3; ++c)
        flat.at(y, x, c) = (y % 8 == 0 && x % 8 == 0 && (y / 8 * 7 + x / 8 * 13) % 143 == 0) ? 40000 : 10000;
  FoundFrame found = find_frame(flat);
  EXPECT_EQ(found.box.angle, 0.0f);
  EXPECT_FALSE(found.base);  // with no bright line the base is left to the caller
  EXPECT_EQ(found.box.left, 8u * 2);  // the whole small image (100 columns) shrunk by 2
  EXPECT_EQ(found.box.right, 8u * 98);
}

}  // namespace
}  // namespace korvel
