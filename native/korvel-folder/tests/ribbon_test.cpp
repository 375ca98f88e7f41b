// The ribbon's arithmetic on known values: layout, camera statistics, the
// conversion into scanner-like counts and the image geometry.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "density.h"
#include "failure.h"
#include "npy.h"
#include "ribbon.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

Scan scan_of(std::uint64_t h, std::uint64_t w, bool camera = false) {
  Scan scan;
  scan.h = h;
  scan.w = w;
  scan.camera = camera;
  return scan;
}

SkewedBox box_of(std::uint64_t top, std::uint64_t bottom, std::uint64_t left, std::uint64_t right, float angle = 0) {
  return {top, bottom, left, right, angle};
}

// ---- layout ----

TEST(RibbonLayout, TurnedFramesAndCommonWidth) {
  struct Case {
    const char *what;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> frames;  // width, height
    std::vector<bool> turned;
    std::uint64_t width;
    std::vector<std::uint64_t> lengths;
  } cases[] = {
      {"portrait is turned", {{2000, 3000}}, {true}, 3000, {2000}},
      {"a little taller is not", {{2000, 2150}}, {false}, 2000, {2150}},
      {"exactly a tenth taller is not", {{2000, 2200}}, {false}, 2000, {2200}},
      {"smaller frame scaled up", {{3000, 2000}, {2400, 1600}}, {false, false}, 3000, {2000, 2000}},
      {"turned frame sets the width", {{3000, 2000}, {2000, 3600}}, {false, true}, 3600, {2400, 2000}},
      {"length rounds half away from zero", {{3000, 1000}, {2000, 1001}}, {false, false}, 3000, {1000, 1502}},
  };
  for (const auto &c : cases) {
    std::vector<Scan> scans;
    std::vector<SkewedBox> crops;
    for (auto [w, h] : c.frames) {
      scans.push_back(scan_of(h + 100, w + 100));
      crops.push_back(box_of(50, 50 + h, 50, 50 + w));
    }
    const RibbonLayout layout = ribbon_layout(scans, crops);
    EXPECT_EQ(layout.width, c.width) << c.what;
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(layout.frames[i].turned, c.turned[i]) << c.what;
      EXPECT_EQ(layout.frames[i].length, c.lengths[i]) << c.what;
      EXPECT_EQ(layout.extents[i], (RibbonExtent{start, start + c.lengths[i]})) << c.what;
      start += c.lengths[i];
    }
    EXPECT_EQ(layout.length, start) << c.what;
  }
}

TEST(RibbonLayout, CropsAreClampedToTheirScan) {
  const std::vector<Scan> scans = {scan_of(100, 200), scan_of(100, 200)};
  const std::vector<SkewedBox> crops = {box_of(0, 5, 0, 5, std::numeric_limits<float>::quiet_NaN()),
                                        box_of(90, 500, 150, 900, 60.0f)};
  const RibbonLayout layout = ribbon_layout(scans, crops);
  EXPECT_EQ(layout.frames[0].box.bottom, 16u);
  EXPECT_EQ(layout.frames[0].box.right, 16u);
  EXPECT_EQ(layout.frames[0].box.angle, 0.0f);
  EXPECT_EQ(layout.frames[1].box.top, 84u);
  EXPECT_EQ(layout.frames[1].box.bottom, 100u);
  EXPECT_EQ(layout.frames[1].box.right, 200u);
  EXPECT_EQ(layout.frames[1].box.angle, 45.0f);
}

TEST(RibbonLayout, NoFrames) {
  const RibbonLayout layout = ribbon_layout({}, {});
  EXPECT_EQ(layout.width, 0u);
  EXPECT_EQ(layout.length, 0u);
}

// ---- statistics ----

TEST(RibbonStatistics, CommonBaseIsTheMedianOfTheLinearScans) {
  std::vector<Scan> scans = {scan_of(10, 10), scan_of(10, 10, true), scan_of(10, 10), scan_of(10, 10)};
  scans[0].base = {100, 10, 7};
  scans[1].base = {1, 1, 1};  // a camera raw does not count
  scans[2].base = {300, 30, 5};
  scans[3].base = {200, 20, 9};
  const auto base = common_linear_base(scans);
  ASSERT_TRUE(base);
  EXPECT_EQ(*base, (std::array<float, 3>{200, 20, 7}));
  EXPECT_FALSE(common_linear_base({scan_of(10, 10, true)}));
}

TEST(RibbonStatistics, CameraSamplesInsideTheBox) {
  TempDir dir;
  // An 8 × 5 sample (an image of 64 × 40) against a base of 10000 in every
  // channel: columns 0 and 1 at 1000 counts (density 1), columns 2 and 3 at
  // 100 (density 2), the last column and the last row at 10 (density 3).
  const std::size_t rows = 8, columns = 5;
  std::vector<std::uint16_t> samples(rows * columns * 3);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < columns; ++c)
      for (std::size_t ch = 0; ch < 3; ++ch)
        samples[(r * columns + c) * 3 + ch] = r == rows - 1 || c == columns - 1 ? 10 : (c < 2 ? 1000 : 100);
  Scan scan = scan_of(64, 40, true);
  scan.base = {10000, 10000, 10000};
  scan.npy_path = dir / "scan_000.npy";
  {
    NpyWriter writer(scan.npy_path, {rows, columns, 3}, 8192);
    writer.write(samples);
    writer.close();
  }
  // The whole image: sample rows 0..7 and columns 0..4, each end limited to
  // the last index, so the last row and column stay out.
  RibbonFrame frame;
  frame.box = box_of(0, 64, 0, 40);
  CameraStatistics stats = camera_statistics({scan}, {frame});
  // 14 densities of 1 and 14 of 2: the median at rank round(27 × 0.5) = 14
  // is 2, and so is the 99.5 % point.
  EXPECT_EQ(stats.reference, (std::array<float, 3>{2, 2, 2}));
  EXPECT_EQ(stats.mean_reference, 2.0f);
  EXPECT_EQ(stats.spread, 0.0f);

  // A box on the left half only: every density is 1.
  frame.box = box_of(0, 64, 0, 16);
  stats = camera_statistics({scan}, {frame});
  EXPECT_EQ(stats.reference, (std::array<float, 3>{1, 1, 1}));

  // A box below the sample still reads its last row.
  frame.box = box_of(100, 120, 0, 32);
  stats = camera_statistics({scan}, {frame});
  EXPECT_EQ(stats.reference, (std::array<float, 3>{3, 3, 3}));
  EXPECT_EQ(stats.mean_reference, 3.0f);
}

TEST(RibbonStatistics, WithoutCameraScans) {
  const CameraStatistics stats = camera_statistics({scan_of(10, 10)}, {RibbonFrame{}});
  EXPECT_EQ(stats.reference, (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(stats.mean_reference, 0.0f);
  EXPECT_EQ(stats.spread, 1.0f);
}

TEST(RibbonStatistics, MissingSampleFileFailsWithTheReadersText) {
  TempDir dir;
  Scan scan = scan_of(64, 32, true);
  scan.npy_path = dir / "scan_000.npy";
  try {
    camera_statistics({scan}, {RibbonFrame{}});
    FAIL() << "no failure";
  } catch (const Failure &f) {
    EXPECT_EQ(std::string(f.what()), scan.npy_path.string() + ": No such file or directory");
  }
}

// ---- conversion ----

TEST(RibbonConversion, FilmBaseBecomesTheScannerBase) {
  RibbonConversion conversion;
  conversion.base = {51234, 30000, 17000};
  EXPECT_EQ(ribbon_pixel({51234, 30000, 17000}, conversion), (std::array<std::uint16_t, 3>{7200, 15000, 27000}));
  // A tenth of the light: a density of 1.
  conversion.base = {10000, 10000, 10000};
  const auto tenth = ribbon_pixel({1000, 1000, 1000}, conversion);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(tenth[c], 300 + (kRibbonFilmBase[c] - 300) / 10, 1) << c;
}

TEST(RibbonConversion, RibbonValueLimits) {
  EXPECT_EQ(ribbon_value(0.0f, 0), 7200);
  EXPECT_EQ(ribbon_value(-1.0f, 2), 65535);  // 270000 is capped
  EXPECT_EQ(ribbon_value(std::numeric_limits<float>::quiet_NaN(), 1), 0);
  EXPECT_EQ(ribbon_value(-std::numeric_limits<float>::infinity(), 1), 65535);
  // Opaque film leaves the scanner's black offset.
  EXPECT_EQ(ribbon_value(10.0f, 0), 300);
  EXPECT_EQ(ribbon_value(std::numeric_limits<float>::infinity(), 0), 300);
  // trunc, not round: 300 + 10^-0.5 × 6900 = 2481.97
  EXPECT_EQ(ribbon_value(0.5f, 0), 2481);
}

// Many densities at once give each density's own value: a sweep of every
// channel's densities (one float in 97 of magnitudes 1e-6 to 1.3 below the
// base and to 6 above it, where the counts run from the cap to the black
// offset), the floats next to whole counts and the values off the scale.
TEST(RibbonConversion, RibbonValuesOfARunAreEachDensitysValue) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> densities;
  for (const auto &[sign, top] : {std::pair{1.0f, 6.0f}, std::pair{-1.0f, 1.3f}})
    for (auto bits = std::bit_cast<std::uint32_t>(1e-6f); bits < std::bit_cast<std::uint32_t>(top); bits += 97)
      densities.push_back(sign * std::bit_cast<float>(bits));
  // Densities whose counts lie on or next to whole numbers.
  for (std::size_t c = 0; c < 3; ++c)
    for (int count = 301; count < 65535; count += 97) {
      const float d = static_cast<float>(-std::log10((count - 300.0) / (kRibbonFilmBase[c] - 300.0)));
      float around = d;
      for (int k = 0; k < 4; ++k) around = std::nextafter(around, -inf);
      for (int k = 0; k < 9; ++k, around = std::nextafter(around, inf)) densities.push_back(around);
    }
  for (float d : {0.0f, -0.0f, 1e-30f, -1e-30f, 29.9f, 30.0f, -30.0f, 1e30f, -1e30f, inf, -inf,
                  std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()})
    densities.push_back(d);
  std::vector<std::uint16_t> values(densities.size());
  for (std::size_t c = 0; c < 3; ++c) {
    ribbon_values(densities.data(), densities.size(), c, values.data());
    for (std::size_t i = 0; i < densities.size(); ++i)
      ASSERT_EQ(values[i], ribbon_value(densities[i], c)) << "channel " << c << " density " << densities[i];
  }
}

// The scanner's density table, reading a ribbon count the standard way,
// gives back the density above the base that the count was made from, in
// every channel and up to opaque film: no channel runs into the black offset
// and reads the densest value of the table for a bright highlight.
TEST(RibbonConversion, DensityTableReadsBackTheRibbonDensity) {
  const DensityTable table = density_table();
  for (std::size_t c = 0; c < 3; ++c) {
    const float base = table[density_index(kRibbonFilmBase[c])];
    for (float d : {0.0f, 0.3f, 0.8f, 1.2f, 1.6f, 2.0f}) {
      const float read = (table[density_index(ribbon_value(d, c))] - base) / 3500.0f;
      EXPECT_NEAR(read, d, 0.02f) << "channel " << c << " density " << d;
    }
  }
}

TEST(RibbonConversion, CameraShapingBelowTheReferenceKeepsNeutralsNeutral) {
  CameraStatistics stats;
  stats.mean_reference = 0.5f;
  stats.spread = 0.3f;
  const auto d = shape_camera_density({0.2f, 0.2f, 0.2f}, stats);
  for (float v : d) EXPECT_EQ(v, 1.2f * 0.2f);
}

// A film whose layers differ in contrast: its greys are not equal in their
// channels but keep one proportion (0.68 : 0.62 : 0.55 with the red gain).
// The roll also holds coloured samples. Fitted to the roll, the shaping
// moves the tone along the film's neutral axis, so every grey keeps that
// proportion from the shadows, where the tone's slope is 1.2, to the
// highlights, where it is 1; moved along the line of equal channels, the
// greys would change their proportions with their density.
TEST(RibbonConversion, CameraShapingKeepsTheFilmsGreysOnOneAxis) {
  const std::array<float, 3> gamma{0.68f, 0.62f, 0.55f};
  std::array<std::vector<float>, 3> densities;
  for (int i = 0; i < 2400; ++i) {
    const float t = 0.05f + 1.5f * static_cast<float>(i % 1200) / 1200.0f;
    const std::array<float, 3> lean = i < 1200 ? std::array<float, 3>{} : std::array<float, 3>{0.3f, -0.1f, -0.2f};
    for (std::size_t c = 0; c < 3; ++c) densities[c].push_back(gamma[c] * t + lean[c]);
  }
  CameraStatistics stats;
  stats.mean_reference = 0.6f;
  stats.spread = 0.5f;
  fit_neutral_axis(densities, stats);
  const float mean_gamma = (gamma[0] + gamma[1] + gamma[2]) / 3.0f;
  for (float t : {0.1f, 0.5f, 0.9f, 1.4f}) {
    const auto out = shape_camera_density({gamma[0] * t, gamma[1] * t, gamma[2] * t}, stats);
    const float mean = (out[0] + out[1] + out[2]) / 3.0f;
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_NEAR(out[c] / mean, gamma[c] / mean_gamma, 2e-3f) << "density " << t << " channel " << c;
  }
}

// Too few samples, or samples all of one density, tell nothing of the axis.
TEST(RibbonConversion, TheNeutralAxisNeedsSamplesOverARangeOfDensities) {
  for (const std::size_t count : {std::size_t{100}, std::size_t{2000}}) {
    std::array<std::vector<float>, 3> densities;
    for (std::size_t i = 0; i < count; ++i) {
      const float t = count < 1000 ? 0.05f + 0.002f * static_cast<float>(i) : 0.5f;
      for (std::size_t c = 0; c < 3; ++c) densities[c].push_back((0.6f + 0.05f * static_cast<float>(c)) * t);
    }
    CameraStatistics stats;
    fit_neutral_axis(densities, stats);
    EXPECT_EQ(stats.axis_slope, (std::array<float, 3>{1.0f, 1.0f, 1.0f})) << count;
    EXPECT_EQ(stats.axis_offset, (std::array<float, 3>{0.0f, 0.0f, 0.0f})) << count;
  }
}

// Greys scattered a little more widely than the narrowest reach (grain of a
// dense scan): the wider reaches find the axis, the narrowest keeps too few
// samples to say anything, and the axis stays the one the wider reach found
// rather than falling back to the line of equal channels.
TEST(RibbonConversion, ANarrowReachWithTooFewSamplesKeepsTheWiderReachsAxis) {
  const std::array<float, 3> grey{1.06f, 1.0f, 0.94f};
  std::array<std::vector<float>, 3> densities;
  for (int i = 0; i < 1200; ++i) {
    const float t = 0.1f + 1.4f * static_cast<float>(i) / 1200.0f;
    // Red and green off the axis either way, as grain is: most often a
    // little, at most by 0.1 (the sum of two even spreads), so that fewer
    // than 500 samples lie within the 0.02 reach of it and more within 0.04;
    // the channels' mean stays on it.
    const float u = static_cast<float>((i * 7) % 13) / 12.0f, v = static_cast<float>((i * 5) % 11) / 10.0f;
    const float off = 0.1f * (u + v - 1.0f);
    const std::array<float, 3> scatter{off, -off, 0.0f};
    for (std::size_t c = 0; c < 3; ++c) densities[c].push_back(grey[c] * t + scatter[c]);
  }
  CameraStatistics stats;
  fit_neutral_axis(densities, stats);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(stats.axis_slope[c], grey[c], 0.01f) << "channel " << c;
}

// A film whose red layer is much steeper than its blue one has greys far off
// the line of equal channels in the dense tones, while many coloured samples
// lie close to that line. Read only once from the line of equal channels,
// each reach keeps too many of them and too few greys, and the fit stops
// short of the greys' axis or finds too few samples near its line at the
// narrowest reach; read again until the line no longer moves, it finds them.
TEST(RibbonConversion, TheNeutralAxisOfUnequalLayersIsFoundWhole) {
  const std::array<float, 3> grey{1.09f, 1.005f, 0.905f};
  std::array<std::vector<float>, 3> densities;
  for (int i = 0; i < 1200; ++i) {
    const float t = 0.05f + 1.5f * static_cast<float>(i) / 1200.0f;
    for (std::size_t c = 0; c < 3; ++c) densities[c].push_back(grey[c] * t);
  }
  for (int i = 0; i < 1200; ++i) {
    const float t = 0.05f + 1.5f * static_cast<float>(i % 600) / 600.0f;
    const float a = 0.01f * static_cast<float>((i * 7) % 13 - 6), b = 0.01f * static_cast<float>((i * 5) % 11 - 5);
    const std::array<float, 3> lean{a, b, -a - b};
    for (std::size_t c = 0; c < 3; ++c) densities[c].push_back(t + lean[c]);
  }
  CameraStatistics stats;
  fit_neutral_axis(densities, stats);
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(stats.axis_slope[c], grey[c], 0.005f) << "channel " << c;
    EXPECT_EQ(stats.axis_offset[c], 0.0f) << "channel " << c;
  }
}

// A lone frame of one colour: a skin close-up's samples outnumber its three
// grey patches four to one and lie near the line of equal channels over a
// narrow range of densities. Fitted from that line, the widest reach takes
// them in with the greys and the fit settles on the skin; from the ratios the
// greys share over their wider range of densities, it finds the greys. So
// also on a film whose camera sees some of every dye, its green and blue the
// most: the greys' red lies 0.3 below even, out of a reach of 0.2.
TEST(RibbonConversion, TheNeutralAxisOfALoneFrameOfOneColourIsItsGreys) {
  const std::array<float, 3> skin{1.10f, 0.97f, 0.93f};
  for (const std::array<float, 3> &grey : {std::array<float, 3>{1.03f, 0.95f, 1.02f}, {0.70f, 1.12f, 1.18f}}) {
    SCOPED_TRACE("grey " + std::to_string(grey[0]) + " " + std::to_string(grey[1]) + " " + std::to_string(grey[2]));
    std::array<std::vector<float>, 3> densities;
    for (float l : {0.4f, 0.8f, 1.2f})
      for (int i = 0; i < 300; ++i) {
        const float grain = 0.005f * static_cast<float>(i % 3 - 1);
        for (std::size_t c = 0; c < 3; ++c) densities[c].push_back(grey[c] * l + (c == 1 ? -grain : grain));
      }
    for (int i = 0; i < 4000; ++i) {
      const float l = 0.6f + 0.1f * static_cast<float>(i) / 4000.0f;
      for (std::size_t c = 0; c < 3; ++c) densities[c].push_back(skin[c] * l);
    }
    CameraStatistics stats;
    fit_neutral_axis(densities, stats);
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(stats.axis_slope[c], grey[c], 0.005f) << "channel " << c;
  }
}

TEST(RibbonConversion, CameraShapingCurve) {
  struct Case {
    const char *what;
    std::array<float, 3> d;
    float mref, spread;
    float mean;        // expected new mean
    float colour_gain;  // expected factor on the spread about the mean
  } cases[] = {
      // L = 0.3 ≤ Mref: slope 1.2; the colour is kept wherever the tone is
      // (it was raised by 1.2 × 1.3 here, and printed 1.6 to 2 times as
      // strong as the scene's).
      {"below", {0.1f, 0.3f, 0.5f}, 0.5f, 0.4f, 0.36f, 1.0f},
      // δ = 1 above K = 0.4: 0.6 + 0.48 − 0.2 × 0.16 ÷ 0.8 + 0.6.
      {"beyond the easing", {1.4f, 1.5f, 1.6f}, 0.5f, 0.4f, 1.64f, 1.0f},
      // δ = 0.2, half of K: 0.6 + 0.24 − 0.2 × 0.04 ÷ 0.8.
      {"halfway", {0.6f, 0.7f, 0.8f}, 0.5f, 0.4f, 0.83f, 1.0f},
      // A spread below 0.05 counts as 0.05: δ = 0.5 is far beyond it.
      {"small spread", {0.9f, 1.0f, 1.1f}, 0.5f, 0.01f, 1.105f, 1.0f},
      {"NaN spread", {0.9f, 1.0f, 1.1f}, 0.5f, std::numeric_limits<float>::quiet_NaN(), 1.105f, 1.0f},
  };
  for (const auto &c : cases) {
    CameraStatistics stats;
    stats.mean_reference = c.mref;
    stats.spread = c.spread;
    const auto out = shape_camera_density(c.d, stats);
    const float l = (c.d[0] + c.d[1] + c.d[2]) / 3.0f;
    for (std::size_t ch = 0; ch < 3; ++ch)
      EXPECT_NEAR(out[ch], c.mean + c.colour_gain * (c.d[ch] - l), 2e-6f) << c.what << " channel " << ch;
  }
}

// The red gain works about the film base: the base stays the base whatever
// the roll's median density, so that it does not become a colour that the
// tone shaping then raises in the shadows.
TEST(RibbonConversion, CameraGainOnTheFirstChannelAboutTheFilmBase) {
  RibbonConversion conversion;
  conversion.camera = true;
  conversion.base = {10000, 10000, 10000};
  for (float reference : {0.0f, 0.5f, 1.0f}) {
    conversion.stats.reference = {reference, reference, reference};
    // v = 1000 is a density of 1, v = 10000 the base.
    const auto red = channel_densities(conversion, 0), green = channel_densities(conversion, 1);
    EXPECT_NEAR(red[1000], 1.3f, 1e-6f) << reference;
    EXPECT_EQ(red[10000], 0.0f) << reference;
    EXPECT_NEAR(green[1000], 1.0f, 1e-6f) << reference;
  }
  conversion.camera = false;
  EXPECT_NEAR(channel_densities(conversion, 0)[1000], 1.0f, 1e-6f);
}

TEST(RibbonConversion, TablesAgreeWithThePixelFormula) {
  RibbonConversion conversion;
  conversion.camera = true;
  conversion.base = {42000, 25000, 13000};
  conversion.stats.reference = {0.6f, 0.55f, 0.5f};
  conversion.stats.mean_reference = 0.55f;
  conversion.stats.spread = 0.45f;
  const std::array<std::vector<float>, 3> tables = {channel_densities(conversion, 0), channel_densities(conversion, 1),
                                                    channel_densities(conversion, 2)};
  std::uint32_t seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    std::array<std::uint16_t, 3> v{};
    for (auto &s : v) seed = seed * 1664525u + 1013904223u, s = static_cast<std::uint16_t>(seed >> 16);
    const auto d = shape_camera_density({tables[0][v[0]], tables[1][v[1]], tables[2][v[2]]}, conversion.stats);
    const std::array<std::uint16_t, 3> from_tables = {ribbon_value(d[0], 0), ribbon_value(d[1], 1), ribbon_value(d[2], 2)};
    ASSERT_EQ(ribbon_pixel(v, conversion), from_tables) << v[0] << " " << v[1] << " " << v[2];
  }
}

// ---- geometry ----

Image16 numbered_image(std::size_t rows, std::size_t columns) {
  Image16 image = Image16::zeros(rows, columns, 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      image.at(y, x, 0) = static_cast<std::uint16_t>(y);
      image.at(y, x, 1) = static_cast<std::uint16_t>(x);
      image.at(y, x, 2) = static_cast<std::uint16_t>(y * 100 + x);
    }
  return image;
}

TEST(RibbonGeometry, StraightenWithoutAngleIsACrop) {
  const Image16 image = numbered_image(40, 50);
  const Image16 out = straighten_frame(image, box_of(5, 25, 10, 40));
  ASSERT_EQ(out.rows, 20u);
  ASSERT_EQ(out.columns, 30u);
  EXPECT_EQ(out.at(0, 0, 2), 510);
  EXPECT_EQ(out.at(19, 29, 2), 2439);
}

TEST(RibbonGeometry, StraightenTurnsAboutTheBoxCentre) {
  // A bright horizontal line through the box centre, tilted in the image by
  // the angle: straightening makes it horizontal again.
  const std::size_t size = 201;
  const double angle = 3.0, rad = angle * 3.14159265358979 / 180;
  Image16 image = Image16::zeros(size, size, 3);
  for (std::size_t x = 0; x < size; ++x) {
    // The straight line at dy = 0 seen in the image: y = c + dx·sin, x = c + dx·cos.
    const double dx = static_cast<double>(x) + 0.5 - 100.5;
    const double y = 100.5 + dx * std::tan(rad);
    const auto row = static_cast<std::size_t>(y);
    for (std::size_t c = 0; c < 3; ++c) image.at(row, x, c) = 60000;
  }
  const Image16 out = straighten_frame(image, box_of(50, 151, 50, 151, static_cast<float>(angle)));
  // In every column the line lies in the middle row.
  for (std::size_t x = 5; x < out.columns - 5; ++x) {
    std::size_t brightest = 0;
    for (std::size_t y = 0; y < out.rows; ++y)
      if (out.at(y, x, 0) > out.at(brightest, x, 0)) brightest = y;
    EXPECT_NEAR(static_cast<double>(brightest), 50.0, 1.0) << "column " << x;
  }
}

TEST(RibbonGeometry, StraightenInterpolatesAndRounds) {
  // A ramp along the columns read half a pixel aside: the mean of two
  // neighbours, rounded half away from zero.
  Image16 image = Image16::zeros(64, 64, 3);
  for (std::size_t y = 0; y < 64; ++y)
    for (std::size_t x = 0; x < 64; ++x) image.at(y, x, 0) = static_cast<std::uint16_t>(x * 3);
  const Image16 out = straighten_frame(image, box_of(0, 64, 0, 64, 0.001f));
  // Nearly no turn: each sample is within a step of the original.
  for (std::size_t x = 1; x < 63; ++x) EXPECT_NEAR(out.at(32, x, 0), image.at(32, x, 0), 1) << x;
}

// Straightening, scaling and converting in one pass gives what the separate
// steps give: tilted or not, as wide as the ribbon, narrower or wider, for
// camera and scanner conversions, with ribbon rows to spare or fewer than the
// frame's.
TEST(RibbonConversion, OnePassEqualsTheSeparateSteps) {
  Image16 image = Image16::zeros(90, 120, 3);
  std::mt19937 random(3);
  std::uniform_int_distribution<int> sample(0, 65535);
  for (std::size_t i = 0; i < 90 * 120 * 3; ++i) image.data[i] = static_cast<std::uint16_t>(sample(random));
  RibbonConversion scanner;
  scanner.base = {52000.0f, 41000.0f, 30000.0f};
  RibbonConversion camera = scanner;
  camera.camera = true;
  camera.stats.reference = {0.4f, 0.5f, 0.6f};
  camera.stats.mean_reference = 0.5f;
  camera.stats.spread = 0.7f;
  const SkewedBox box_of_90 = box_of(10, 80, 15, 105);
  for (const RibbonConversion &conversion : {scanner, camera})
    for (const float angle : {0.0f, 2.5f, -1.0f})
      for (const std::size_t width : {90u, 97u, 61u})
        for (const std::size_t length : {100u, 40u}) {
          SkewedBox box = box_of_90;
          box.angle = angle;
          Image16 upright = straighten_frame(image, box);
          if (upright.columns != width) upright = scale_to_width(upright, width);
          const Image16 steps = convert_frame(upright, conversion, length, width);
          const Image16 one_pass = convert_upright_frame(image, box, conversion, length, width);
          ASSERT_EQ(one_pass.rows, length);
          ASSERT_EQ(one_pass.columns, width);
          EXPECT_TRUE(std::equal(steps.data, steps.data + length * width * 3, one_pass.data))
              << conversion.camera << " " << angle << " " << width << " " << length;
        }
}

TEST(RibbonGeometry, QuarterTurnClockwise) {
  const Image16 image = numbered_image(3, 5);
  const Image16 out = turn_quarter_clockwise(image);
  ASSERT_EQ(out.rows, 5u);
  ASSERT_EQ(out.columns, 3u);
  // The bottom-left corner comes to the top-left.
  EXPECT_EQ(out.at(0, 0, 2), 200);
  EXPECT_EQ(out.at(0, 2, 2), 0);
  EXPECT_EQ(out.at(4, 0, 2), 204);
  for (std::size_t a = 0; a < 5; ++a)
    for (std::size_t b = 0; b < 3; ++b) EXPECT_EQ(out.at(a, b, 2), image.at(2 - b, a, 2));
}

// The bilinear mix of the image at (row, column), rounded: the reference for
// the plain resize and turn below.
void plain_mix(const Image16 &image, float row, float column, std::uint16_t *out) {
  const auto y0 = static_cast<std::size_t>(row), x0 = static_cast<std::size_t>(column);
  const std::size_t y1 = std::min(y0 + 1, image.rows - 1), x1 = std::min(x0 + 1, image.columns - 1);
  const float fy = row - float(y0), fx = column - float(x0);
  for (std::size_t c = 0; c < 3; ++c) {
    const float top = (1.0f - fx) * image.at(y0, x0, c) + fx * image.at(y0, x1, c);
    const float bottom = (1.0f - fx) * image.at(y1, x0, c) + fx * image.at(y1, x1, c);
    out[c] = static_cast<std::uint16_t>(std::min(std::round((1.0f - fy) * top + fy * bottom), 65535.0f));
  }
}

// The bilinear resize worked out pixel by pixel, as plainly as it is
// described: the reference for the row readers, whose runs of rows each keep
// two source rows of their own.
Image16 plain_scale(const Image16 &image, std::size_t width) {
  const auto rows = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::round(double(width) * double(image.rows) / double(image.columns))));
  const float sy = float(image.rows) / float(rows), sx = float(image.columns) / float(width);
  Image16 out = Image16::zeros(rows, width, 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < width; ++x) {
      const float row = std::clamp((float(y) + 0.5f) * sy - 0.5f, 0.0f, float(image.rows - 1));
      const float column = std::clamp((float(x) + 0.5f) * sx - 0.5f, 0.0f, float(image.columns - 1));
      plain_mix(image, row, column, out.pixel_ptr(y, x));
    }
  return out;
}

// The box turned upright pixel by pixel: the reference for the straightened
// rows.
Image16 plain_straighten(const Image16 &image, const SkewedBox &box) {
  const std::size_t rows = box.bottom - box.top, columns = box.right - box.left;
  const float theta = box.angle * 0.017453292f;
  const float sn = std::sin(theta), cs = std::cos(theta);
  const float cy = float(box.top + box.bottom) / 2.0f, cx = float(box.left + box.right) / 2.0f;
  Image16 out = Image16::zeros(rows, columns, 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      const float dy = float(y) + 0.5f - float(rows) / 2.0f, dx = float(x) + 0.5f - float(columns) / 2.0f;
      const float row = std::clamp(cy + dy * cs + dx * sn - 0.5f, 0.0f, float(image.rows - 1));
      const float column = std::clamp(cx + dx * cs - dy * sn - 0.5f, 0.0f, float(image.columns - 1));
      plain_mix(image, row, column, out.pixel_ptr(y, x));
    }
  return out;
}

TEST(RibbonGeometry, StraighteningMatchesThePlainTurn) {
  Image16 image = Image16::zeros(160, 190, 3);
  std::mt19937 random(5);
  std::uniform_int_distribution<int> sample(0, 65535);
  for (std::size_t i = 0; i < 160 * 190 * 3; ++i) image.data[i] = static_cast<std::uint16_t>(sample(random));
  for (const float angle : {1.5f, -0.8f, 3.0f, 0.0f}) {
    const SkewedBox box = box_of(3, 157, 0, 190, angle);  // reaching the image's edges
    const Image16 expected = plain_straighten(image, box);
    const Image16 straightened = straighten_frame(image, box);
    ASSERT_EQ(straightened.rows, expected.rows);
    EXPECT_TRUE(std::equal(expected.data, expected.data + expected.rows * expected.columns * 3, straightened.data))
        << angle;
  }
}

TEST(RibbonGeometry, ScalingMatchesThePlainResizeOnAnyThreadCount) {
  Image16 image = Image16::zeros(211, 157, 3);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> sample(0, 65535);
  for (std::size_t i = 0; i < 211 * 157 * 3; ++i) image.data[i] = static_cast<std::uint16_t>(sample(random));
  for (const std::size_t width : {170u, 157u + 1, 90u}) {
    const Image16 expected = plain_scale(image, width);
    for (const int threads : {1, 3, 8}) {
      tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
      const Image16 scaled = scale_to_width(image, width);
      ASSERT_EQ(scaled.rows, expected.rows);
      EXPECT_TRUE(std::equal(expected.data, expected.data + expected.rows * width * 3, scaled.data))
          << width << " on " << threads;
    }
  }
}

// Mixes that fall on a half round away from zero, to even and odd whole
// numbers alike, and the top of the scale stays within it.
TEST(RibbonGeometry, MixesRoundHalvesUp) {
  Image16 image = Image16::zeros(1, 2, 3);
  image.at(0, 0, 0) = 0;
  image.at(0, 1, 0) = 2;
  image.at(0, 0, 1) = 65534;
  image.at(0, 1, 1) = 65535;
  image.at(0, 0, 2) = 1;
  image.at(0, 1, 2) = 2;
  const Image16 up = scale_to_width(image, 4);  // columns read at 0, 0.25, 0.75 and 1
  const std::vector<std::array<std::uint16_t, 3>> expected = {
      {0, 65534, 1}, {1, 65534, 1}, {2, 65535, 2}, {2, 65535, 2}};
  for (std::size_t x = 0; x < 4; ++x)
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(up.at(0, x, c), expected[x][c]) << x << " " << c;
}

TEST(RibbonGeometry, ScaleToWidth) {
  Image16 image = Image16::zeros(4, 6, 3);
  for (std::size_t y = 0; y < 4; ++y)
    for (std::size_t x = 0; x < 6; ++x) image.at(y, x, 1) = static_cast<std::uint16_t>(1000 * x);
  const Image16 up = scale_to_width(image, 12);
  ASSERT_EQ(up.rows, 8u);
  ASSERT_EQ(up.columns, 12u);
  // Output column x reads source column (x + 0.5) / 2 − 0.5.
  EXPECT_EQ(up.at(0, 0, 1), 0);       // −0.25 clamps to 0
  EXPECT_EQ(up.at(0, 1, 1), 250);     // 0.25
  EXPECT_EQ(up.at(0, 2, 1), 750);     // 0.75
  EXPECT_EQ(up.at(0, 11, 1), 5000);   // 5.25 clamps to 5
  const Image16 down = scale_to_width(image, 3);
  ASSERT_EQ(down.rows, 2u);
  EXPECT_EQ(down.at(0, 0, 1), 500);   // source column 0.5
  EXPECT_EQ(down.at(0, 2, 1), 4500);  // source column 4.5
  // A sliver keeps at least one row.
  EXPECT_EQ(scale_to_width(Image16::zeros(1, 100, 3), 10).rows, 1u);
}

}  // namespace
}  // namespace korvel
