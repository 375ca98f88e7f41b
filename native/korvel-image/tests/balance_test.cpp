#include "balance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvel {
namespace {

// 0.3 on each channel's own density: counts of 307 and below reach the top of
// the working scale.
ColourPolynomial steep_polynomial() {
  ColourPolynomial p;
  for (std::size_t c = 0; c < 3; ++c) p.rows[c][c] = 0.3f;
  return p;
}

using Counts = std::array<std::uint16_t, 3>;

// One row: `low` film-base pixels, `picked` mid-tone pixels and `bright`
// pixels with a channel at the top of the scale.
Array3<std::uint16_t> strip(std::size_t low, std::size_t picked, std::size_t bright, Counts base = {62000, 62500, 62900},
                            Counts mid = {20000, 30000, 40000}) {
  Array3<std::uint16_t> scan(1, low + picked + bright, 3);
  for (std::size_t x = 0; x < scan.columns; ++x) {
    const Counts c = x < low ? base : x < low + picked ? mid : Counts{0, 30000, 30000};
    for (std::size_t k = 0; k < 3; ++k) scan.view().at(0, x, k) = c[k];
  }
  return scan;
}

std::array<float, 3> working(const Counts &c, const ColourPolynomial &p, std::span<const float> table) {
  return apply_colour_polynomial(p, table[density_index(c[0])], table[density_index(c[1])], table[density_index(c[2])]);
}

TEST(BalanceFrame, FlatFramesAndEmptyFramesAreNeutral) {
  const DensityTable table = density_table();
  Array3<std::uint16_t> flat(40, 30, 3);
  for (std::size_t i = 0; i < flat.samples.size(); ++i) flat.samples[i] = i % 3 == 0 ? 9000 : i % 3 == 1 ? 20000 : 31000;
  EXPECT_EQ(balance_frame(flat.view(), steep_polynomial(), table, 0.5f), GainOffset{});
  Array3<std::uint16_t> empty(0, 30, 3);
  EXPECT_EQ(balance_frame(empty.view(), steep_polynomial(), table, 0.5f), GainOffset{});
}

TEST(BalanceFrame, NeedsAHundredSelectedPixels) {
  const DensityTable table = density_table();
  EXPECT_EQ(balance_frame(strip(100, 99, 20).view(), steep_polynomial(), table, 0.5f), GainOffset{});
  EXPECT_NE(balance_frame(strip(100, 100, 20).view(), steep_polynomial(), table, 0.5f), GainOffset{});
  // The bright pixels never count, however many there are.
  EXPECT_EQ(balance_frame(strip(100, 99, 500).view(), steep_polynomial(), table, 0.5f), GainOffset{});
}

TEST(BalanceFrame, MovesMediansTowardsGreyAndHoldsTheBase) {
  const DensityTable table = density_table();
  const ColourPolynomial p = steep_polynomial();
  const std::array<float, 3> W = working({62000, 62500, 62900}, p, table);
  const std::array<float, 3> med = working({20000, 30000, 40000}, p, table);
  const float grey = (med[0] + med[1] + med[2]) / 3.0f;
  for (float strength : {0.0f, 0.5f, 1.0f}) {
    const GainOffset g = balance_frame(strip(100, 150, 20).view(), p, table, strength);
    for (std::size_t k = 0; k < 3; ++k) {
      ASSERT_GT(med[k] - W[k], 100.0f);
      EXPECT_NEAR(g.gain[k] * W[k] + g.offset[k], W[k], 1e-3f) << k;
      EXPECT_NEAR(g.gain[k] * med[k] + g.offset[k], med[k] + (grey - med[k]) * strength, 1e-2f) << k;
    }
    if (strength == 0.0f) {
      EXPECT_EQ(g, GainOffset{});  // each channel keeps its own mid-tone
    }
  }
  // Red (the densest channel) sits above grey and is lowered; blue sits
  // below and is lifted.
  const GainOffset half = balance_frame(strip(100, 150, 20).view(), p, table, 0.5f);
  ASSERT_GT(med[0], grey);
  ASSERT_LT(med[2], grey);
  EXPECT_LT(half.gain[0], 1.0f);
  EXPECT_GT(half.gain[2], 1.0f);
}

TEST(BalanceFrame, NeutralGreyStaysNeutral) {
  const DensityTable table = density_table();
  const GainOffset g = balance_frame(strip(100, 150, 0, {62000, 62000, 62000}, {25000, 25000, 25000}).view(),
                                     default_colour_polynomial(), table, 0.5f);
  EXPECT_EQ(g, GainOffset{});
}

TEST(BalanceFrame, SmallSpreadsAreDividedByAHundred) {
  // The mid-tones are the brightest counts below the clip, so the base point
  // estimate lands on them: med − W = 0.
  const DensityTable table = density_table();
  const ColourPolynomial p = steep_polynomial();
  const GainOffset g = balance_frame(strip(100, 150, 20, {64000, 64000, 64000}).view(), p, table, 0.5f);
  const std::array<float, 3> med = working({20000, 30000, 40000}, p, table);
  const float grey = (med[0] + med[1] + med[2]) / 3.0f;
  for (std::size_t k = 0; k < 3; ++k) {
    const float gain = (med[k] + (grey - med[k]) * 0.5f - med[k]) / 100.0f;
    EXPECT_FLOAT_EQ(g.gain[k], gain) << k;
    EXPECT_FLOAT_EQ(g.offset[k], med[k] * (1.0f - gain)) << k;
  }
}

// Rows whose every sample is 100 × the row index.
Array3<std::uint16_t> row_ramp(std::size_t rows) {
  Array3<std::uint16_t> scan(rows, 3, 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t i = 0; i < 9; ++i) scan.samples[y * 9 + i] = static_cast<std::uint16_t>(y * 100);
  return scan;
}

// A grey ramp of a negative whose red reads 0.15 denser everywhere: the
// base colour of a film or of a polynomial, not a colour of the scene.
Array3<std::uint16_t> ramp_with_red_offset() {
  Array3<std::uint16_t> scan(20, 300, 3);
  for (std::size_t y = 0; y < scan.rows; ++y)
    for (std::size_t x = 0; x < scan.columns; ++x) {
      const double d = 0.3 + 1.5 * static_cast<double>(x) / 299.0;
      for (std::size_t k = 0; k < 3; ++k) {
        const double density = d + (k == 0 ? 0.15 : 0.0);
        scan.view().at(y, x, k) = static_cast<std::uint16_t>(300.0 + 4.0 * 16383.0 * std::pow(10.0, -density));
      }
    }
  return scan;
}

// Holding each channel's base point where it is keeps half of such an offset
// at half strength and turns it into a crossover; moving the base points onto
// one level and comparing the mid-tones above it makes every grey neutral.
TEST(BalanceFrameNeutralBase, MakesAGreyRampWithABaseColourNeutral) {
  const auto scan = ramp_with_red_offset();
  const DensityTable table = density_table();
  const ColourPolynomial p = default_colour_polynomial();
  const GainOffset held = balance_frame(scan.view(), p, table, 0.5f);
  const GainOffset neutral = balance_frame_neutral_base(scan.view(), p, table, 0.5f);
  float held_cast = 0.0f;
  for (std::size_t x = 0; x < scan.columns; x += 13) {
    const Counts c{scan.view().at(0, x, 0), scan.view().at(0, x, 1), scan.view().at(0, x, 2)};
    const std::array<float, 3> v = working(c, p, table);
    std::array<float, 3> balanced{}, kept{};
    for (std::size_t k = 0; k < 3; ++k) {
      balanced[k] = v[k] * neutral.gain[k] + neutral.offset[k];
      kept[k] = v[k] * held.gain[k] + held.offset[k];
    }
    EXPECT_NEAR(balanced[0], balanced[1], 2.0f) << x;
    EXPECT_NEAR(balanced[2], balanced[1], 2.0f) << x;
    held_cast = std::max(held_cast, std::abs(kept[0] - kept[1]));
  }
  // The same ramp balanced with its base held keeps a visible cast.
  EXPECT_GT(held_cast, 40.0f);
}

// Without a base colour the neutral-base balance changes nothing that the
// held one would not: a neutral ramp stays where it is.
TEST(BalanceFrameNeutralBase, LeavesANeutralRampAlone) {
  Array3<std::uint16_t> scan(20, 300, 3);
  for (std::size_t y = 0; y < scan.rows; ++y)
    for (std::size_t x = 0; x < scan.columns; ++x)
      for (std::size_t k = 0; k < 3; ++k)
        scan.view().at(y, x, k) = static_cast<std::uint16_t>(2000 + 200 * x);
  const DensityTable table = density_table();
  const GainOffset result = balance_frame_neutral_base(scan.view(), default_colour_polynomial(), table, 0.5f);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(result.gain[k], 1.0f, 1e-5f);
    EXPECT_NEAR(result.offset[k], 0.0f, 1e-2f);
  }
}

TEST(WhiteEstimate, BandsStartAtTheirCentresAndStopAtTheBottom) {
  struct Case {
    std::size_t band_height;
    float clip;
    float expected;
  };
  // 24 rows, 12 bands: band p starts at row 2p + 1.
  const Case cases[] = {
      {5, 63000, 1600},    // band maxima 500, 700, ..., 2300, 2300, 2300: median (1500 + 1700) / 2
      {1500, 63000, 2300}, // every band runs to the bottom row
      {5, 2000, 1600},     // samples of 2000 and more dropped; the last two bands keep them all
      {1, 63000, 1200},    // one row each: 100, 300, ..., 2300
  };
  for (const Case &c : cases) {
    const std::array<float, 3> w = white_estimate(row_ramp(24).view(), 12, c.band_height, 100.0, c.clip);
    EXPECT_EQ(w, (std::array<float, 3>{c.expected, c.expected, c.expected})) << c.band_height << " " << c.clip;
  }
}

TEST(WhiteEstimate, BandsAtOrAboveTheClipUseAllTheirSamples) {
  Array3<std::uint16_t> scan(20, 4, 3);
  for (std::size_t i = 0; i < scan.samples.size(); ++i) scan.samples[i] = static_cast<std::uint16_t>(63000 + i % 7);
  const std::array<float, 3> w = white_estimate(scan.view(), 12, 1500, 99.5, 63000.0f);
  for (float v : w) EXPECT_GE(v, 63005.0f);
  Array3<std::uint16_t> empty(0, 4, 3);
  for (float v : white_estimate(empty.view(), 12, 1500, 99.5, 63000.0f)) EXPECT_TRUE(std::isnan(v));
}

}  // namespace
}  // namespace korvel
