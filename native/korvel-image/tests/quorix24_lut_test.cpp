#include "quorix24_lut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>

#include "ebp_test_support.h"
#include "failure.h"

namespace korvel {
namespace {

using ebp_testing::in_arena;
using ebp_testing::to_vector;

std::size_t node(std::uint32_t grid, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (static_cast<std::size_t>(r) * grid + g) * grid + b;
}

// A small table whose channel values come from fn(r, g, b, ch) on a grid of n.
template <typename Fn>
Quorix24Source small_source(std::uint32_t n, Fn fn) {
  Quorix24Source s;
  s.grid = n;
  s.u16.resize(3 * n * n * n);
  s.u8.resize(3 * n * n * n);
  for (std::uint32_t r = 0; r < n; ++r)
    for (std::uint32_t g = 0; g < n; ++g)
      for (std::uint32_t b = 0; b < n; ++b)
        for (std::uint32_t ch = 0; ch < 3; ++ch) {
          const std::uint16_t v = fn(r, g, b, ch);
          s.u16[3 * node(n, r, g, b) + ch] = v;
          s.u8[3 * node(n, r, g, b) + ch] = static_cast<std::uint8_t>(std::lround(v / 257.0));
        }
  return s;
}

Quorix24Planes convert_pixel(const Quorix24Lut &lut, float r, float g, float b,
                             const std::optional<Quorix24Offset> &offset = std::nullopt) {
  const std::vector<WorkingRow> rows{{r, g, b}};
  return lut_rows_to_planes(lut, rows, offset, true, true);
}

TEST(Quorix24Tables, BuiltInTablesHoldTheKnownNodes) {
  const Quorix24Source s = quorix24_builtin_source();
  ASSERT_EQ(s.grid, 65u);
  ASSERT_EQ(s.u16.size(), 823875u);
  ASSERT_EQ(s.u8.size(), 823875u);
  for (const Quorix24KnownNode &m : quorix24_known_nodes())
    for (std::size_t ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(s.u16[3 * node(65, m.r, m.g, m.b) + ch], m.u16[ch]) << m.r << "," << m.g << "," << m.b;
      EXPECT_EQ(s.u8[3 * node(65, m.r, m.g, m.b) + ch], m.u8[ch]) << m.r << "," << m.g << "," << m.b;
    }
  // Generated the same way on every call.
  EXPECT_EQ(quorix24_builtin_source().u16, s.u16);
}

TEST(Quorix24Tables, BuiltInTablesHaveTheEnginesShape) {
  const Quorix24Source s = quorix24_builtin_source();
  std::size_t clipped_nodes = 0;
  for (std::size_t i = 0; i < s.u16.size() / 3; ++i)
    if (s.u16[3 * i] == 0 || s.u16[3 * i + 1] == 0 || s.u16[3 * i + 2] == 0) ++clipped_nodes;
  EXPECT_EQ(clipped_nodes, 182459u);

  std::size_t differing = 0;
  for (std::size_t i = 0; i < s.u16.size(); ++i) {
    const long rounded = std::lround(s.u16[i] / 257.0);
    const long diff = std::labs(static_cast<long>(s.u8[i]) - rounded);
    EXPECT_LE(diff, 3) << i;
    if (diff != 0) ++differing;
  }
  const double share = static_cast<double>(differing) / static_cast<double>(s.u8.size());
  EXPECT_GT(share, 0.075);
  EXPECT_LT(share, 0.085);
}

// Linear light of a float-plane output (0..255, sRGB-encoded).
double linear_output(float plane_value) {
  return static_cast<double>(quorix24_srgb_decode(plane_value / 255.0f));
}

TEST(Quorix24Tables, AColoursRatiosDoNotFollowTheToneCurvesSteepness) {
  // A warm colour (red 120 working units above its grey, blue 110 below) in
  // the toe, in the middle and on the shoulder of the tones. The neutral
  // curves are far steeper in the toe than on the shoulder, and read channel
  // by channel they parted such a colour's red and blue as far as they part
  // two greys 230 units apart: in the toe twice as far as on the shoulder,
  // and far beyond the scene. The table keeps the ratio the colour's own
  // departure gives, wherever the colour lies.
  const Quorix24Lut lut = build_quorix24_lut(quorix24_builtin_source());
  const auto out = [&](float r, float g, float b) { return convert_pixel(lut, r, g, b).floats; };
  const auto red_over_blue = [](const std::optional<EbpFloatPlanes> &p) {
    return std::log10(linear_output(p->planes[0][0]) / linear_output(p->planes[2][0]));
  };
  const double kept = kQuorix24Model.colour_decades * 230.0 / 4095.0;
  std::vector<double> curves;
  for (const float grey : {1150.0f, 1500.0f, 1750.0f}) {
    // Less the neutral curves' own lean at the colour's strongest channel.
    const double lean = red_over_blue(out(grey + 120.0f, grey + 120.0f, grey + 120.0f));
    EXPECT_NEAR(red_over_blue(out(grey + 120.0f, grey - 16.0f, grey - 110.0f)) - lean, kept, 0.03 * kept) << grey;
    const auto upper = out(grey + 120.0f, grey + 120.0f, grey + 120.0f);
    const auto lower = out(grey - 110.0f, grey - 110.0f, grey - 110.0f);
    curves.push_back(std::log10(linear_output(upper->planes[0][0]) / linear_output(lower->planes[2][0])));
  }
  EXPECT_GT(curves[0], 1.8 * curves[2]);
  EXPECT_GT(curves[0], 1.5 * kept);
}

TEST(Quorix24Tables, AColourPrintsItsStrongestChannelAsItsGrey) {
  // A colour's brightest channel takes the tone a grey of that density
  // prints with, so a saturated red is as light in red as the grey its red
  // matches, and its weaker channels lie below it by their ratios.
  const Quorix24Lut lut = build_quorix24_lut(quorix24_builtin_source());
  const double green_ratio = std::pow(10.0, -kQuorix24Model.colour_decades * 350.0 / 4095.0);
  for (const float level : {1400.0f, 1600.0f, 1800.0f}) {
    const Quorix24Planes red = convert_pixel(lut, level, level - 350.0f, level - 330.0f);
    const Quorix24Planes grey = convert_pixel(lut, level, level, level);
    EXPECT_NEAR(red.floats->planes[0][0], grey.floats->planes[0][0], 0.5f) << level;
    EXPECT_NEAR(linear_output(red.floats->planes[1][0]) / linear_output(grey.floats->planes[1][0]), green_ratio,
                0.03 * green_ratio)
        << level;
  }
}

TEST(Quorix24Tables, NearGreyADepartureIsAmplifiedLittle) {
  // A light grey's blue raised by 8 working units (what a patch's grain
  // moves its mean by from frame to frame) against all three raised alike.
  // Amplified twice as much, two frames of one scene parted by three times
  // what their own pixels differ.
  const auto blue_step = [](const Quorix24Lut &lut, bool alike) {
    const float grey = 1846.0f, step = 8.0f;
    const float before = convert_pixel(lut, grey, grey, grey).floats->planes[2][0];
    const float raised = alike ? grey + step : grey;
    return convert_pixel(lut, raised, raised, grey + step).floats->planes[2][0] - before;
  };
  const Quorix24Lut lut = build_quorix24_lut(quorix24_builtin_source());
  ASSERT_GT(blue_step(lut, true), 0.0f);
  EXPECT_LT(blue_step(lut, false) / blue_step(lut, true), 1.4f);
}

TEST(Quorix24Lut, SharedTableIsBuiltOnceForAllThreads) {
  std::vector<const Quorix24Lut *> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) threads.emplace_back([&, t] { seen[t] = &quorix24_lut(); });
  for (auto &t : threads) t.join();
  for (const Quorix24Lut *p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(seen[0]->grid, 65u);
  EXPECT_EQ(seen[0]->packed.size(), 274625u);
}

TEST(Quorix24Lut, CornersOfTheBuiltInTable) {
  struct Case {
    float v;
    std::array<std::int16_t, 3> ints;
    std::array<float, 3> floats;
  };
  const Case cases[] = {
      // Node (0,0,0) alone; the cliff blend runs (green is clipped) and changes nothing.
      {0.0f, {32, 0, 0}, {344.0f / 65535 * 255, 0.0f, 1.0f / 65535 * 255}},
      // Cell 63 with fraction 1 on every axis: node (64,64,64) alone.
      {4095.0f, {4080, 4080, 4064}, {255.0f, 65447.0f / 65535 * 255, 65304.0f / 65535 * 255}},
  };
  for (const Case &c : cases) {
    const Quorix24Planes p = convert_pixel(quorix24_lut(), c.v, c.v, c.v);
    for (std::size_t ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(p.ints->planes[ch][0], c.ints[ch]) << c.v << " " << ch;
      EXPECT_NEAR(p.floats->planes[ch][0], c.floats[ch], 1e-4) << c.v << " " << ch;
    }
  }
}

TEST(Quorix24Lut, OffsetIsClampedBeforeTheLookUp) {
  const Quorix24Lut &lut = quorix24_lut();
  const Quorix24Planes shifted = convert_pixel(lut, 100.0f, 4000.0f, 2000.0f, Quorix24Offset{-500.0f, 500.0f, 0.0f});
  const Quorix24Planes direct = convert_pixel(lut, 0.0f, 4095.0f, 2000.0f);
  for (std::size_t ch = 0; ch < 3; ++ch) {
    EXPECT_EQ(shifted.ints->planes[ch][0], direct.ints->planes[ch][0]);
    EXPECT_EQ(shifted.floats->planes[ch][0], direct.floats->planes[ch][0]);
  }
  // Inputs outside 0..4095 without an offset are limited as well.
  const Quorix24Planes outside = convert_pixel(lut, -7.0f, 5000.0f, 2000.0f);
  EXPECT_EQ(outside.floats->planes[1][0], direct.floats->planes[1][0]);
}

TEST(Quorix24Lut, EmptyInputsGiveEmptyPlanes) {
  struct Case {
    std::vector<WorkingRow> rows;
    std::uint64_t height;
  };
  const Case cases[] = {{{}, 0}, {{{1.0f, 2.0f}, {3.0f, 4.0f}}, 2}};
  for (const Case &c : cases) {
    const Quorix24Planes p = lut_rows_to_planes(c.rows, std::nullopt, true, true);
    EXPECT_EQ(p.ints->pixels, 0u);
    EXPECT_EQ(p.ints->width, 0u);
    EXPECT_EQ(p.ints->height, c.height);
    EXPECT_TRUE(p.floats->planes[0].empty());
  }
  // Only what was asked for is made.
  const std::vector<WorkingRow> rows{{0.0f, 0.0f, 0.0f}};
  const Quorix24Planes only_floats = lut_rows_to_planes(rows, std::nullopt, false, true);
  EXPECT_FALSE(only_floats.ints.has_value());
  EXPECT_TRUE(only_floats.floats.has_value());
}

TEST(Quorix24Lut, ShortRowsAreAnInternalFailure) {
  const std::vector<WorkingRow> rows{{1, 2, 3, 4, 5, 6}, {1, 2, 3}};
  EXPECT_THROW(lut_rows_to_planes(rows, std::nullopt, true, false), InternalError);
}

TEST(Quorix24Lut, TetrahedralInterpolationOnASmallTable) {
  // Grid 3 with q = 1000 (r + 2g + 4b) + 5000 rgb (the product term makes the
  // tetrahedron matter). Input fractions (0.5, 0.25, 0.75) in cell (0,0,0):
  // the path goes along blue, red, green: 0.75·4000 + 0.5·1000 + 0.25·7000.
  const Quorix24Source s = small_source(3, [](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t) {
    return static_cast<std::uint16_t>(1000 * (r + 2 * g + 4 * b) + 5000 * r * g * b + 600);
  });
  const Quorix24Lut lut = build_quorix24_lut(s);
  struct Case {
    std::array<float, 3> in;
    double expected;  // interpolated 16-bit value
  };
  const Case cases[] = {
      {{1023.75f, 511.875f, 1535.625f}, 5250 + 600},
      {{2047.5f, 2047.5f, 2047.5f}, 12000 + 600},
      {{3071.25f, 2047.5f, 0.0f}, 600 + 1000 + 2000 + 0.5 * 1000},  // fraction 0.5 on red in cell (1,1,0)
      {{4095.0f, 4095.0f, 4095.0f}, 1000 * 14 + 5000 * 8 + 600},
  };
  for (const Case &c : cases) {
    const Quorix24Planes p = convert_pixel(lut, c.in[0], c.in[1], c.in[2]);
    EXPECT_NEAR(p.floats->planes[0][0], c.expected / 65535.0 * 255.0, 1e-3) << c.in[0];
  }
}

TEST(Quorix24Lut, ClippedEntriesAreExtrapolatedInLinearLight) {
  // Red clips on the plane r = 0; above it red rises with r only.
  const std::uint16_t red_at[3] = {0, 13107, 19661};  // 0, 0.2, 0.3
  const Quorix24Source s = small_source(3, [&](std::uint32_t r, std::uint32_t, std::uint32_t, std::uint32_t ch) {
    return ch == 0 ? red_at[r] : static_cast<std::uint16_t>(60000);
  });
  const Quorix24Lut lut = build_quorix24_lut(s);
  const float l1 = quorix24_srgb_decode(13107.0f / 65535.0f);
  const float l2 = quorix24_srgb_decode(19661.0f / 65535.0f);
  // Only the red axis has two unclipped neighbours in a row: 2·L(1) − L(2), below 0.
  const float extrapolated = std::min(2.0f * l1 - l2, 0.0f);
  ASSERT_LT(extrapolated, 0.0f);
  for (std::uint32_t g = 0; g < 3; ++g)
    for (std::uint32_t b = 0; b < 3; ++b) {
      EXPECT_EQ(lut.l16[3 * node(3, 0, g, b)], extrapolated);
      EXPECT_EQ(lut.l8[3 * node(3, 0, g, b)], extrapolated);  // the zero byte takes the 16-bit value
      EXPECT_EQ(lut.l16[3 * node(3, 1, g, b)], l1);
    }
  // Cliff flags: red at r = 0 and its neighbours r = 1; never green or blue.
  for (std::uint32_t r = 0; r < 3; ++r) {
    const std::uint32_t word = lut.packed[node(3, r, 1, 1)];
    EXPECT_EQ((word >> 24) & 7u, r < 2 ? 1u : 0u) << r;
    EXPECT_EQ(word & 0xFFu, s.u8[3 * node(3, r, 1, 1)]);
    EXPECT_EQ((word >> 8) & 0xFFu, s.u8[3 * node(3, r, 1, 1) + 1]);
  }
}

TEST(Quorix24Lut, NoEstimateLeavesAClippedEntryAtZero) {
  // A lone clipped node in the middle of a 3-grid has no two-step neighbours.
  const Quorix24Source s = small_source(3, [](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t ch) {
    return static_cast<std::uint16_t>(ch == 1 && r == 1 && g == 1 && b == 1 ? 0 : 30000);
  });
  const Quorix24Lut lut = build_quorix24_lut(s);
  EXPECT_EQ(lut.l16[3 * node(3, 1, 1, 1) + 1], 0.0f);
  // A rising continuation is held at 0: node (0,0,0) of a table clipped only there.
  const Quorix24Source t = small_source(3, [](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t) {
    return static_cast<std::uint16_t>(r + g + b == 0 ? 0 : 40000 - 5000 * (r + g + b));
  });
  EXPECT_EQ(build_quorix24_lut(t).l16[0], 0.0f);
}

TEST(Quorix24Lut, DarkOutputsNearTheCliffBlendTowardTheExtrapolation) {
  const std::uint16_t red_at[3] = {0, 13107, 19661};
  const Quorix24Source s = small_source(3, [&](std::uint32_t r, std::uint32_t, std::uint32_t, std::uint32_t ch) {
    return ch == 0 ? red_at[r] : static_cast<std::uint16_t>(60000);
  });
  const Quorix24Lut lut = build_quorix24_lut(s);
  // Half way between r = 0 and r = 1 both vertices carry the red flag (k = 1):
  // red becomes the encoded mean of the two linear values instead of 0.1.
  const Quorix24Planes p = convert_pixel(lut, 1023.75f, 0.0f, 0.0f);
  const double lin16 = std::max(0.5 * lut.l16[0] + 0.5 * lut.l16[3 * node(3, 1, 0, 0)], 0.0);
  EXPECT_NEAR(p.floats->planes[0][0], quorix24_srgb_encode(lin16) * 255.0, 1e-4);
  EXPECT_GT(std::abs(p.floats->planes[0][0] - 0.1f * 255.0f), 0.5f);
  EXPECT_NEAR(p.floats->planes[1][0], 60000.0 / 65535.0 * 255.0, 1e-4);
  const double lin8 = std::max(0.5 * lut.l8[0] + 0.5 * lut.l8[3 * node(3, 1, 0, 0)], 0.0);
  EXPECT_EQ(p.ints->planes[0][0], static_cast<int>(quorix24_srgb_encode(lin8) * 255.0 + 0.5) * 16);
  // At r = 2 (cell 1, fraction 1) red is 0.3 and vertex r = 1 is flagged, but
  // the flag weights interpolate to 0 there: no blend.
  const Quorix24Planes far = convert_pixel(lut, 4095.0f, 0.0f, 0.0f);
  EXPECT_NEAR(far.floats->planes[0][0], 19661.0 / 65535.0 * 255.0, 1e-4);
}

TEST(Quorix24Lut, ResultsDoNotDependOnTheThreadCount) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> v(-20.0f, 4200.0f);
  std::vector<WorkingRow> rows(60, WorkingRow(3 * 70));
  for (auto &row : rows)
    for (auto &x : row) x = v(rng);
  auto run = [&] {
    const Quorix24Planes p = lut_rows_to_planes(rows, Quorix24Offset{12.5f, -30.0f, 0.0f}, true, true);
    return std::make_tuple(p.ints->planes, to_vector(p.floats->planes[0]), to_vector(p.floats->planes[1]),
                           to_vector(p.floats->planes[2]));
  };
  EXPECT_EQ(in_arena(1, run), in_arena(8, run));
}

}  // namespace
}  // namespace korvel
