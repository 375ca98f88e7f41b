#include "develop.h"

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "cube_test_support.h"
#include "pixel_maps.h"
#include "image_samples.h"

namespace korvel {
namespace {

using testing::identity_cube;

// Everything develop_frame takes besides the scan, with the "absent" defaults
// of the raw-folder renderer.
struct Develop {
  ColourPolynomial polynomial = default_colour_polynomial();
  DensityTable table = density_table();
  ColourCube cube;
  const ChannelCurves *curves = nullptr;
  std::optional<GainOffset> gain_offset;
  std::optional<FalloffParams> falloff;
  DevelopStep step = kStepNone;
  ToneCurve tone_curve;
  const NoiseTable *noise = nullptr;
  std::optional<EditValues> edit;
  bool mono = false;

  Image16 develop(ImageOf<const std::uint16_t> scan) const {
    return develop_frame(scan, polynomial, table, cube, curves, gain_offset, falloff, step, tone_curve, noise, edit,
                         mono);
  }
};


// A polynomial of constants only: every pixel gets these working values.
ColourPolynomial constant_polynomial(float r, float g, float b) {
  ColourPolynomial p;
  p.rows[0][9] = r;
  p.rows[1][9] = g;
  p.rows[2][9] = b;
  return p;
}

// The sample the identity cube of 2 points gives a working value.
std::uint16_t identity_sample(float working) {
  return static_cast<std::uint16_t>(std::clamp(working / 4095.0f * 65535.0f + 0.5f, 0.0f, 65535.0f));
}

Array3<std::uint16_t> random_scan(std::size_t rows, std::size_t columns, unsigned seed, std::size_t channels = 3) {
  Array3<std::uint16_t> scan(rows, columns, channels);
  std::mt19937 random(seed);
  for (auto &v : scan.samples) v = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 65535)(random));
  return scan;
}

ToneCurve curve_of(float (*f)(float)) {
  ToneCurve curve(4096);
  for (std::size_t i = 0; i < 4096; ++i) curve[i] = f(static_cast<float>(i));
  return curve;
}

TEST(DevelopFrame, EmptyFramesReturnTheirShapeWithoutRunningAStage) {
  Develop s;  // an empty cube and step 3 without a tone curve would fail any stage
  s.step = kStepPfd;
  std::vector<std::uint16_t> none;
  for (auto [rows, columns] : {std::pair<std::size_t, std::size_t>{0, 6}, {6, 0}}) {
    const Image16 out = s.develop(ImageOf<const std::uint16_t>::row_major(none.data(), rows, columns, 3));
    EXPECT_EQ(out.rows, rows);
    EXPECT_EQ(out.columns, columns);
    EXPECT_EQ(out.channels, 3u);
    EXPECT_EQ(out.data, nullptr);
  }
}

TEST(DevelopFrame, PlainDevelopIsTheCubeOfThePolynomial) {
  Develop s;
  s.cube = identity_cube(5);
  std::mt19937 random(4);
  for (float &v : s.cube.values) v = std::uniform_real_distribution<float>(-0.1f, 1.1f)(random);
  const Array3<std::uint16_t> scan = random_scan(6, 9, 1);
  const Image16 out = s.develop(scan.view());
  ASSERT_EQ(out.rows, 6u);
  ASSERT_EQ(out.columns, 9u);
  for (std::size_t y = 0; y < 6; ++y)
    for (std::size_t x = 0; x < 9; ++x) {
      const std::uint16_t *px = &scan.samples[(y * 9 + x) * 3];
      const std::array<float, 3> w = scan_to_working({px, 3}, s.polynomial, s.table);
      const std::array<float, 3> c = cube_lookup(s.cube, w[0] / 4095.0f, w[1] / 4095.0f, w[2] / 4095.0f);
      for (std::size_t k = 0; k < 3; ++k)
        ASSERT_EQ(out.at(y, x, k), static_cast<std::uint16_t>(std::clamp(c[k] * 65535.0f + 0.5f, 0.0f, 65535.0f)));
    }
}

// A row is developed in runs of pixels; across a row longer than several
// runs every pixel is still its own chain of steps: the polynomial, the
// channel curves, gain and offset, the edit's contrast and offsets, and the
// cube.
TEST(DevelopFrame, EveryPixelOfAWideRowTakesTheStepsOfOnePixel) {
  static ChannelCurves curves(3 * 4096);
  for (std::size_t i = 0; i < curves.size(); ++i)
    curves[i] = static_cast<std::uint16_t>(std::min<std::size_t>(4095, (i % 4096) * (12 + i / 4096) / 13));
  Develop s;
  s.cube = identity_cube(9);
  std::mt19937 random(6);
  for (float &v : s.cube.values) v = std::uniform_real_distribution<float>(-0.1f, 1.1f)(random);
  s.polynomial.rows[0][4] = 1e-5f;
  s.polynomial.rows[2][6] = -2e-5f;
  s.curves = &curves;
  s.gain_offset = GainOffset{{1.1f, 0.9f, 1.05f}, {-20.0f, 35.0f, 3.0f}};
  s.edit = normalise_edit(EditValues{30, -20, 10, 50, 300, 0, 0, 0});
  ASSERT_TRUE(s.edit.has_value());
  const std::size_t rows = 3, columns = 1337;
  const Array3<std::uint16_t> scan = random_scan(rows, columns, 8);
  const Image16 out = s.develop(scan.view());
  ASSERT_EQ(out.columns, columns);
  const float k = contrast_factor(*s.edit);
  const ChannelOffsets offsets = edit_offsets(*s.edit);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      const std::uint16_t *px = &scan.samples[(y * columns + x) * 3];
      std::array<float, 3> w = scan_to_working({px, 3}, s.polynomial, s.table);
      for (std::size_t c = 0; c < 3; ++c) {
        w[c] = clamp_working(read_channel_curve(curves, c, w[c]));
        w[c] = clamp_working(w[c] * s.gain_offset->gain[c] + s.gain_offset->offset[c]);
      }
      w = apply_edit(w, offsets, k);
      const std::array<float, 3> c = cube_lookup(s.cube, w[0] / 4095.0f, w[1] / 4095.0f, w[2] / 4095.0f);
      for (std::size_t i = 0; i < 3; ++i)
        ASSERT_EQ(out.at(y, x, i), static_cast<std::uint16_t>(std::clamp(c[i] * 65535.0f + 0.5f, 0.0f, 65535.0f)))
            << "pixel " << y << ", " << x << ", channel " << i;
    }
}

TEST(DevelopFrame, ReadsAnyLayoutAndIgnoresExtraChannels) {
  Develop s;
  s.cube = identity_cube(3);
  const Array3<std::uint16_t> rgbi = random_scan(5, 4, 2, 4);  // red, green, blue, infrared
  Array3<std::uint16_t> rgb(5, 4, 3);
  for (std::size_t i = 0; i < 20; ++i)
    for (std::size_t c = 0; c < 3; ++c) rgb.samples[i * 3 + c] = rgbi.samples[i * 4 + c];
  // The four-channel scan seen upside down.
  ImageOf<const std::uint16_t> flipped(rgbi.samples.data() + 4 * 16, 5, 4, 3, -16, 4, 1);
  Array3<std::uint16_t> rgb_flipped(5, 4, 3);
  for (std::size_t y = 0; y < 5; ++y)
    for (std::size_t x = 0; x < 4; ++x)
      for (std::size_t c = 0; c < 3; ++c) rgb_flipped.view().at(y, x, c) = flipped.at(y, x, c);
  EXPECT_EQ(testing::samples_of(s.develop(rgbi.view())), testing::samples_of(s.develop(rgb.view())));
  EXPECT_EQ(testing::samples_of(s.develop(flipped)), testing::samples_of(s.develop(rgb_flipped.view())));
}

// One pixel through the stages before the output, as the working values the
// identity cube then turns into samples.
struct StageCase {
  const char *name;
  std::array<float, 3> working;  // from a constant polynomial
  std::function<void(Develop &)> configure;
  std::array<float, 3> expected;
};

TEST(DevelopFrame, StagesMoveTheRightChannelTheRightWay) {
  static ChannelCurves invert_red(3 * 4096);
  for (std::size_t i = 0; i < 4096; ++i) {
    invert_red[i] = static_cast<std::uint16_t>(4095 - i);
    invert_red[4096 + i] = static_cast<std::uint16_t>(i);
    invert_red[8192 + i] = static_cast<std::uint16_t>(std::min<std::size_t>(i * 2, 4095));
  }
  auto edit = [](std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t brightness, std::int32_t contrast) {
    EditValues e;
    e.red = red, e.green = green, e.blue = blue, e.brightness = brightness, e.contrast = contrast;
    return normalise_edit(e);
  };
  const StageCase cases[] = {
      {"none", {1000, 2000, 3000}, [](Develop &) {}, {1000, 2000, 3000}},
      {"channel curves", {1000.25f, 1000.25f, 3000}, [](Develop &s) { s.curves = &invert_red; },
       {3094.75f, 1000.25f, 4095}},
      {"gain and offset", {1000, 1000, 1000},
       [](Develop &s) { s.gain_offset = GainOffset{{2.0f, 1.0f, 0.5f}, {10.0f, -2000.0f, 0.0f}}; }, {2010, 0, 500}},
      {"red density up", {1000, 1000, 1000}, [&](Develop &s) { s.edit = edit(100, 0, 0, 0, 0); },
       {1102.4f, 1000, 1000}},
      {"blue down, brightness up", {1000, 1000, 1000}, [&](Develop &s) { s.edit = edit(0, 0, -500, 250, 0); },
       {1256, 1256, 744}},
      {"contrast +1000", {2550, 2550, 2550}, [&](Develop &s) { s.edit = edit(0, 0, 0, 0, 1000); }, {3050, 3050, 3050}},
      // A colour whose grey is at the pivot keeps its departures.
      {"contrast +1000 on a colour", {1850, 1550, 1250}, [&](Develop &s) { s.edit = edit(0, 0, 0, 0, 1000); },
       {1850, 1550, 1250}},
      {"contrast with offset", {2550, 2550, 2550}, [&](Develop &s) { s.edit = edit(0, 100, 0, 0, -1000); },
       {2050, 2152.4f, 2050}},
      {"saturation only", {1000, 2000, 3000},
       [](Develop &s) {
         EditValues e;
         e.saturation = 3;
         e.tone = 1;
         s.edit = normalise_edit(e);
       },
       {1000, 2000, 3000}},
      {"tone curve moves the neutral", {1000, 1500, 2000},
       [](Develop &s) {
         s.step = kStepToneCurve;
         s.tone_curve = curve_of([](float i) { return i + 100.0f; });
       },
       {1100, 1600, 2100}},
      {"identity tone curve", {1000.3f, 1500.6f, 2000.9f},
       [](Develop &s) {
         s.step = kStepToneCurve;
         s.tone_curve = curve_of([](float i) { return i; });
       },
       {1000.3f, 1500.6f, 2000.9f}},
      {"tone curve then edit", {1000, 1500, 2000},
       [&](Develop &s) {
         s.step = kStepToneCurve;
         s.tone_curve = curve_of([](float i) { return i * 0.5f; });
         s.edit = edit(0, 0, 0, 100, 0);
       },
       {352.4f, 852.4f, 1352.4f}},
  };
  for (const StageCase &c : cases) {
    Develop s;
    s.cube = identity_cube(2);
    s.polynomial = constant_polynomial(c.working[0], c.working[1], c.working[2]);
    c.configure(s);
    const Array3<std::uint16_t> scan(2, 3, 3);
    const Image16 out = s.develop(scan.view());
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(out.at(1, 2, k), identity_sample(c.expected[k])) << c.name << " " << k;
  }
}

TEST(DevelopFrame, FalloffReachesTheCornerAndStopsAtItsCap) {
  // 5 × 7: centre (3, 2); the corner (0, 0) is sqrt(13) away, the table's last entry.
  Develop s;
  s.cube = identity_cube(2);
  s.polynomial = constant_polynomial(1000, 1000, 1000);
  s.falloff = FalloffParams{3000.0f, 1200.0f, 1.0f};
  const std::vector<float> table = falloff_table(*s.falloff, 5, 7);
  ASSERT_EQ(table.size(), 4u);
  ASSERT_GT(table[3], table[1]);
  const Array3<std::uint16_t> scan(5, 7, 3);
  const Image16 out = s.develop(scan.view());
  auto expect_at = [&](std::size_t y, std::size_t x, float added) {
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_EQ(out.at(y, x, k), identity_sample(std::min(1000.0f + added, 1200.0f))) << y << "," << x;
  };
  expect_at(2, 3, table[0]);
  expect_at(2, 4, table[1]);
  expect_at(0, 0, table[3]);  // floor(sqrt(9 + 4)) = 3
  expect_at(4, 6, table[3]);
  expect_at(0, 3, table[2]);

  s.falloff->max = 1005.0f;  // the cap holds every channel
  const Image16 capped = s.develop(scan.view());
  EXPECT_EQ(capped.at(0, 0, 0), identity_sample(1005.0f));
  EXPECT_EQ(capped.at(2, 3, 1), identity_sample(1000.0f + table[0]));
}

TEST(DevelopFrame, MonoEqualisesChannelsBeforeTheCube) {
  Develop s;
  s.mono = true;
  s.polynomial = constant_polynomial(600, 1500, 3000);
  s.cube = identity_cube(2);
  const Array3<std::uint16_t> scan(1, 2, 3);
  const Image16 grey = s.develop(scan.view());
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(grey.at(0, 1, k), identity_sample(1700.0f));
  // A cube that halves green colours the equal channels again.
  for (std::size_t i = 1; i < s.cube.values.size(); i += 3) s.cube.values[i] *= 0.5f;
  const Image16 tinted = s.develop(scan.view());
  EXPECT_EQ(tinted.at(0, 1, 0), grey.at(0, 1, 0));
  EXPECT_LT(tinted.at(0, 1, 1), grey.at(0, 1, 1));
}

TEST(DevelopFrame, SharpenUsesTheEdgeRowsAndColumnsThemselves) {
  Develop s;
  s.cube = identity_cube(2);
  EditValues e;
  e.sharpness = 133;
  s.edit = normalise_edit(e);
  const Array3<std::uint16_t> scan = random_scan(4, 5, 8);
  const Image16 out = s.develop(scan.view());

  WorkingRows rows(4);
  for (std::size_t y = 0; y < 4; ++y)
    for (std::size_t x = 0; x < 5; ++x) {
      const auto w = scan_to_working({&scan.samples[(y * 5 + x) * 3], 3}, s.polynomial, s.table);
      rows[y].insert(rows[y].end(), w.begin(), w.end());
    }
  for (std::size_t y = 0; y < 4; ++y) {
    const WorkingRow sharp = sharpen_row(rows, y, 1.33f);
    for (std::size_t x = 0; x < 5; ++x)
      for (std::size_t k = 0; k < 3; ++k) ASSERT_EQ(out.at(y, x, k), identity_sample(sharp[x * 3 + k])) << y << x;
  }
  // The top-left corner with its own row and column as missing neighbours.
  const float v = rows[0][0];
  const float own = rows[0][0] * 0.25f + rows[0][0] * 0.5f + rows[1][0] * 0.25f;    // column 0 blend
  const float right = rows[0][3] * 0.25f + rows[0][3] * 0.5f + rows[1][3] * 0.25f;  // column 1 blend
  const float blur = own * 0.25f + own * 0.5f + right * 0.25f;
  EXPECT_EQ(out.at(0, 0, 0), identity_sample(std::clamp(v + 1.33f * (v - blur), 0.0f, 4095.0f)));
}

TEST(DevelopFrame, APixelOfATallFrameDependsOnlyOnItsNeighbourhood) {
  // More rows than the develop holds at a time, smoothed and sharpened: the
  // rows of a strip cut out of the frame, far enough from the strip's ends
  // for the smoothing's and the sharpening's reach, come out as in the whole
  // frame, wherever the develop's bands fall.
  const std::size_t height = 700, width = 9, radius = 2, reach = radius + 1;
  Develop s;
  s.cube = identity_cube(2);
  EditValues e;
  e.sharpness = 133;
  s.edit = normalise_edit(e);
  // A grey scan with colour noise, so that the smoothing moves every pixel.
  Array3<std::uint16_t> scan(height, width, 3);
  std::mt19937 random(21);
  for (std::size_t i = 0; i < height * width; ++i) {
    const int level = std::uniform_int_distribution<int>(9000, 30000)(random);
    for (std::size_t c = 0; c < 3; ++c)
      scan.samples[i * 3 + c] =
          static_cast<std::uint16_t>(level + std::uniform_int_distribution<int>(-800, 800)(random));
  }
  const auto develop = [&](ImageOf<const std::uint16_t> image, std::size_t colour_radius) {
    return develop_frame(image, s.polynomial, s.table, s.cube, nullptr, std::nullopt, std::nullopt, kStepNone, {},
                         nullptr, s.edit, false, 1, colour_radius);
  };
  const Image16 whole = develop(scan.view(), radius);
  ASSERT_NE(testing::samples_of(whole), testing::samples_of(develop(scan.view(), 0)));

  for (std::size_t first : {0u, 240u, 250u, 254u, 300u, 500u, 509u, 680u}) {
    const std::size_t end = std::min<std::size_t>(first + 24, height);
    ImageOf<const std::uint16_t> strip = scan.view();
    strip.data += static_cast<std::ptrdiff_t>(first) * strip.row_stride;
    strip.rows = end - first;
    const Image16 part = develop(strip, radius);
    const std::size_t from = first == 0 ? 0 : first + reach, to = end == height ? height : end - reach;
    for (std::size_t y = from; y < to; ++y)
      for (std::size_t x = 0; x < width; ++x)
        for (std::size_t k = 0; k < 3; ++k)
          ASSERT_EQ(part.at(y - first, x, k), whole.at(y, x, k)) << "strip at " << first << ", row " << y;
  }
}

TEST(DevelopFrame, NoiseReductionWorksOnRoundedValues) {
  NoiseTable quiet;  // every threshold 0: the filter keeps each sample
  quiet.thresholds.assign(3 * 4096, 0);
  Develop s;
  s.cube = identity_cube(2);
  s.noise = &quiet;
  const Array3<std::uint16_t> scan = random_scan(3, 4, 9);
  const Image16 out = s.develop(scan.view());
  for (std::size_t y = 0; y < 3; ++y)
    for (std::size_t x = 0; x < 4; ++x) {
      const auto w = scan_to_working({&scan.samples[(y * 4 + x) * 3], 3}, s.polynomial, s.table);
      for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(out.at(y, x, k), identity_sample(std::floor(w[k] + 0.5f)));
    }
}

TEST(DevelopFrame, RestorationStepsWithAnIdentityCurveKeepTheImage) {
  Develop s;
  s.cube = identity_cube(2);
  s.polynomial = constant_polynomial(0, 0, 0);
  s.polynomial.rows[0][0] = 0.2f;
  s.polynomial.rows[1][1] = 0.25f;
  s.polynomial.rows[2][2] = 0.3f;
  s.polynomial.rows[1][9] = 300.0f;
  s.tone_curve = curve_of([](float i) { return i; });
  EditValues e;
  e.contrast = 400;
  e.red = -50;
  s.edit = normalise_edit(e);
  const Array3<std::uint16_t> scan = random_scan(24, 20, 10);
  const std::vector<std::uint16_t> plain = testing::samples_of(s.develop(scan.view()));

  // CITRAS: an identity curve gives zero corrections.
  s.step = kStepCitras;
  EXPECT_EQ(testing::samples_of(s.develop(scan.view())), plain);

  // AST: gain 1 and curve[m] = m: only the rounding to whole numbers remains.
  s.step = kStepAst;
  const std::vector<std::uint16_t> ast = testing::samples_of(s.develop(scan.view()));
  // PFD: the pedestal moves each channel by at most a few counts.
  s.step = kStepPfd;
  const std::vector<std::uint16_t> pfd = testing::samples_of(s.develop(scan.view()));
  const float count = 65535.0f / 4095.0f;  // output steps per working value
  for (std::size_t i = 0; i < plain.size(); ++i) {
    ASSERT_LE(std::abs(ast[i] - plain[i]), static_cast<int>(0.5f * 1.4f * count) + 1) << i;
    ASSERT_LE(std::abs(pfd[i] - plain[i]), static_cast<int>(3.5f * 1.4f * count) + 1) << i;
  }
}

// Means of each m × m block of a 16-bit image, as the previews shrink a frame.
Array3<std::uint16_t> shrunk(ImageOf<const std::uint16_t> image, std::size_t m) {
  Array3<std::uint16_t> out(image.rows / m, image.columns / m, image.channels);
  const ImageOf<std::uint16_t> view = out.view();
  for (std::size_t y = 0; y < out.rows; ++y)
    for (std::size_t x = 0; x < out.columns; ++x)
      for (std::size_t c = 0; c < image.channels; ++c) {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < m; ++i)
          for (std::size_t j = 0; j < m; ++j) sum += image.at(y * m + i, x * m + j, c);
        view.at(y, x, c) = static_cast<std::uint16_t>(sum / (m * m));
      }
  return out;
}

// The worst difference, as a share of full scale, between the means of the
// blocks of `block` × `block` pixels of two pictures of one size.
double worst_block_difference(ImageOf<const std::uint16_t> a, ImageOf<const std::uint16_t> b, std::size_t block) {
  double worst = 0.0;
  for (std::size_t y0 = 0; y0 + block <= a.rows; y0 += block)
    for (std::size_t x0 = 0; x0 + block <= a.columns; x0 += block)
      for (std::size_t c = 0; c < 3; ++c) {
        double difference = 0.0;
        for (std::size_t y = y0; y < y0 + block; ++y)
          for (std::size_t x = x0; x < x0 + block; ++x)
            difference += static_cast<double>(a.at(y, x, c)) - static_cast<double>(b.at(y, x, c));
        worst = std::max(worst, std::abs(difference) / (block * block * 65535.0));
      }
  return worst;
}

// A preview renders from the frame shrunk by an integer factor; told the
// factor, the local tone steps smooth over the same part of the picture as
// at full size, so each area of the preview shows the tone of the same area
// of the full render (within the 0.02 a user cannot tell apart; CITRAS at
// the full frame's block size is off by 0.07 at factor 2, 0.15 at 4). The
// scene: a bright disc and a dark bar on a sloping ground, under a steep
// curve.
TEST(DevelopFrame, ShrunkFramesGetTheLocalToneOfTheFullFrame) {
  constexpr std::size_t kRows = 384, kColumns = 512;
  Array3<std::uint16_t> scan(kRows, kColumns, 3);
  const ImageOf<std::uint16_t> pixels = scan.view();
  for (std::size_t y = 0; y < kRows; ++y)
    for (std::size_t x = 0; x < kColumns; ++x) {
      const double dx = static_cast<double>(x) - 300.0, dy = static_cast<double>(y) - 170.0;
      double level = 9000.0 + 30.0 * static_cast<double>(x);
      if (dx * dx + dy * dy < 90.0 * 90.0) level = 52000.0;
      if (x >= 60 && x < 140 && y >= 40 && y < 330) level = 3000.0;
      level += ((x * 7 + y * 13) % 5) * 300.0;  // a little texture
      for (std::size_t c = 0; c < 3; ++c) pixels.at(y, x, c) = static_cast<std::uint16_t>(level + 1500.0 * c);
    }
  Develop s;
  s.cube = identity_cube(2);
  // A steep curve about the middle of the working values the scene takes.
  const std::vector<std::uint16_t> plain = testing::samples_of(s.develop(scan.view()));
  const double middle = std::accumulate(plain.begin(), plain.end(), 0.0) / plain.size() * 4095.0 / 65535.0;
  ToneCurve curve(4096);
  for (std::size_t i = 0; i < 4096; ++i)
    curve[i] = static_cast<float>(2047.5 + 2047.5 * std::tanh((static_cast<double>(i) - middle) / 500.0));
  s.tone_curve = curve;

  for (const std::size_t factor : {2u, 4u}) {
    for (const DevelopStep step : {kStepCitras, kStepPfd}) {
      SCOPED_TRACE("factor " + std::to_string(factor) + ", step " + std::to_string(step));
      s.step = step;
      const Array3<std::uint16_t> full = shrunk(const_view_of(s.develop(scan.view())), factor);
      const Array3<std::uint16_t> small = shrunk(scan.view(), factor);
      const Image16 preview = develop_frame(small.view(), s.polynomial, s.table, s.cube, nullptr, std::nullopt,
                                            std::nullopt, step, curve, nullptr, std::nullopt, false, factor);
      EXPECT_LE(worst_block_difference(full.view(), const_view_of(preview), 64 / factor), 0.02);
    }
  }
}

TEST(DevelopFrame, SameBytesOnOneAndEightThreads) {
  static ChannelCurves curves(3 * 4096);
  for (std::size_t i = 0; i < curves.size(); ++i)
    curves[i] = static_cast<std::uint16_t>(std::min<std::size_t>(4095, (i % 4096) * (10 + i / 4096) / 11));
  NoiseTable noise;
  noise.thresholds.assign(3 * 4096, 40);
  const std::size_t offsets[40][2] = {{0, 0}, {0, 5}, {0, 10}, {1, 1}, {1, 5}, {1, 9}, {2, 2}, {2, 5}, {2, 8}, {3, 3},
                                      {3, 5}, {3, 7}, {4, 4}, {4, 5}, {4, 6}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4},
                                      {5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}, {6, 4}, {6, 5}, {6, 6}, {7, 3}, {7, 5},
                                      {7, 7}, {8, 2}, {8, 5}, {8, 8}, {9, 1}, {9, 5}, {9, 9}, {10, 0}, {10, 5}, {10, 10}};
  for (std::size_t i = 0; i < 40; ++i) noise.offsets[i] = {offsets[i][0], offsets[i][1]};

  const Array3<std::uint16_t> scan = random_scan(97, 131, 12);
  for (DevelopStep step : {kStepNone, kStepToneCurve, kStepCitras, kStepAst, kStepPfd}) {
    Develop s;
    s.cube = identity_cube(7);
    std::mt19937 random(static_cast<unsigned>(step + 2));
    for (float &v : s.cube.values) v = std::uniform_real_distribution<float>(0, 1)(random);
    s.curves = &curves;
    s.gain_offset = GainOffset{{1.1f, 0.9f, 1.05f}, {-20.0f, 35.0f, 3.0f}};
    s.falloff = FalloffParams{400.0f, 4000.0f, 1.5f};
    s.step = step;
    s.tone_curve = curve_of([](float i) { return 4095.0f * std::sqrt(i / 4095.0f); });
    s.noise = step == kStepNone ? &noise : nullptr;
    s.edit = EditValues{30, -20, 10, 50, 300, 120, 0, 0};

    std::vector<std::uint16_t> one, eight;
    tbb::task_arena(1).execute([&] { one = testing::samples_of(s.develop(scan.view())); });
    tbb::task_arena(8).execute([&] { eight = testing::samples_of(s.develop(scan.view())); });
    EXPECT_EQ(one, eight) << "step " << step;
  }
}

}  // namespace
}  // namespace korvel
