// Infrared defect removal: the log-16 scale and plane operations, the
// crosstalk estimate, the column noise gain, the multi-scale repair and the
// whole removal on synthetic frames with known dust.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <vector>

#include "failure.h"
#include "pairwise.h"
#include "velmar.h"
#include "velmar_crosstalk.h"
#include "velmar_noise.h"
#include "velmar_planes.h"
#include "velmar_repair.h"

namespace korvel {
namespace {

Plane plane_of_size(std::size_t rows, std::size_t columns, float value = 0.0f) {
  Plane p(rows, columns);
  std::fill(p.samples.begin(), p.samples.end(), value);
  return p;
}

Mask mask_of_size(std::size_t rows, std::size_t columns) {
  Mask m(rows, columns);
  std::fill(m.samples.begin(), m.samples.end(), 0);
  return m;
}

// ---- scale and plane operations ----

TEST(VelmarScale, Log16ConstantsOfTheRemoval) {
  // The equality is exact because the removal's constants are these single-precision results. The
  // scale is 4095.9375 × log2(v + 1), the inverse of the exp2 form used in crosstalk_planes, so 0
  // maps to 0 and 65535 to 65535.
  EXPECT_EQ(to_log16(64551.0f), 65445.6015625f);
  EXPECT_EQ(to_log16(4259.0f), 49383.234375f);
  EXPECT_EQ(to_log16(655.0f), 38327.9453125f);
  EXPECT_EQ(to_log16(64879.0f), 65475.55078125f);
  EXPECT_EQ(to_log16(0.0f), 0.0f);
  // The allowance is relative plus a fixed part, since at 0 the relative part vanishes; at 65535
  // it comes to about 6.6.
  for (float v : {0.0f, 1.0f, 300.0f, 5000.0f, 65535.0f})
    EXPECT_NEAR(from_log16(to_log16(v)), v, 1e-4f * v + 1e-3f) << v;
}

TEST(VelmarPlanes, BoxMeanOfFourByFourBlocks) {
  // Nine rows and ten columns are no multiple of four: the last row and the last two columns fill
  // no block and are left out, which gives 2 × 2 means.
  Plane p(9, 10);
  for (std::size_t y = 0; y < 9; ++y)
    for (std::size_t x = 0; x < 10; ++x) p.view().at(y, x) = static_cast<float>(y * 10 + x);
  const Plane m = box_mean_4x4(p.view());
  ASSERT_EQ(m.rows, 2u);
  ASSERT_EQ(m.columns, 2u);
  // Block (1, 0): rows 4..7, columns 0..3: mean of y × 10 + x = 55 + 1.5.
  EXPECT_EQ(m.view().at(1, 0), 56.5f);
  // Block (0, 1) covers rows 0..3 and columns 4..7: 15 + 5.5 = 20.5.
  EXPECT_EQ(m.view().at(0, 1), 20.5f);
}

// A run of `length` set pixels from `start`, and the positions that must survive the erosion, in
// rising order.
struct RunCase {
  std::size_t start, length;
  std::vector<std::size_t> kept;
};

class VelmarErosion : public ::testing::TestWithParam<RunCase> {};

// Radius 1 then radius 3 keeps the pixels whose whole run of 9 columns
// (−4..+4) is set; runs touching an edge count the edge pixel repeated.
TEST_P(VelmarErosion, KeepsPixelsWithNineSetColumnsAroundThem) {
  const RunCase &c = GetParam();
  Mask m = mask_of_size(3, 30);
  for (std::size_t x = c.start; x < c.start + c.length; ++x) m.view().at(1, x) = 1;
  // The radii add up: 1 + 3 reaches four pixels to each side, so two small erosions do the work of
  // one nine pixels wide.
  const Mask h = erode_horizontal(erode_horizontal(m.view(), 1).view(), 3);
  std::vector<std::size_t> kept;
  for (std::size_t x = 0; x < 30; ++x) {
    if (h.view().at(1, x)) kept.push_back(x);
    // Row 0 has no set pixel and must stay empty: the horizontal erosion may not mix rows.
    EXPECT_EQ(h.view().at(0, x), 0);
  }
  EXPECT_EQ(kept, c.kept);
  // The same run standing upright erodes the same way down the rows.
  Mask upright = mask_of_size(30, 3);
  for (std::size_t y = c.start; y < c.start + c.length; ++y) upright.view().at(y, 1) = 1;
  const Mask v = erode_vertical(erode_vertical(upright.view(), 1).view(), 3);
  std::vector<std::size_t> kept_down;
  for (std::size_t y = 0; y < 30; ++y)
    if (v.view().at(y, 1)) kept_down.push_back(y);
  EXPECT_EQ(kept_down, c.kept);
}

INSTANTIATE_TEST_SUITE_P(Runs, VelmarErosion,
                         ::testing::Values(RunCase{10, 8, {}}, RunCase{10, 9, {14}},
                                           RunCase{10, 12, {14, 15, 16, 17}},
                                           RunCase{0, 6, {0, 1}}, RunCase{25, 5, {29}}));

TEST(VelmarPlanes, MinimumOverThreeByThreeWithReplicatedEdges) {
  Plane p = plane_of_size(5, 6, 10.0f);
  p.view().at(0, 0) = 1.0f;
  p.view().at(3, 4) = 2.0f;
  const Plane m = minimum_3x3(p.view());
  for (std::size_t y = 0; y < 5; ++y)
    for (std::size_t x = 0; x < 6; ++x) {
      float expected = 10.0f;
      // The corner value reaches one pixel inwards, the other one a full 3 × 3 block, rows 2..4
      // and columns 3..5. The two areas do not overlap, so their order here does not matter.
      if (y <= 1 && x <= 1) expected = 1.0f;
      else if (y >= 2 && y <= 4 && x >= 3 && x <= 5) expected = 2.0f;
      EXPECT_EQ(m.view().at(y, x), expected) << y << "," << x;
    }
}

// ---- crosstalk estimate ----

// Downsampled planes whose infrared log-16 value follows the red one by k.
void crosstalk_planes(Plane &red, Plane &infrared, double k, double clear) {
  for (std::size_t y = 0; y < red.rows; ++y)
    for (std::size_t x = 0; x < red.columns; ++x) {
      // Red rises steadily along a row and jumps between rows, as y × 7 mod 11 runs 0, 7, 3, 10
      // and so on. Each block thus holds a spread of red values, without which no slope could be
      // measured.
      const float r = static_cast<float>(3000.0 + 700.0 * x + 450.0 * ((y * 7) % 11));
      red.view().at(y, x) = r;
      // The two weights add up to one, so where red itself is at the clear level the infrared is
      // too, whatever k is.
      const double code = k * to_log16(r) + (1.0 - k) * clear;
      infrared.view().at(y, x) = static_cast<float>(std::exp2(code / 4095.9375) - 1.0);
    }
}

class VelmarCrosstalkRecovery : public ::testing::TestWithParam<double> {};

TEST_P(VelmarCrosstalkRecovery, RecoversAKnownCrosstalk) {
  const double k = GetParam();
  Plane red(32, 48), infrared(32, 48);
  const double clear = to_log16(40000.0f);
  crosstalk_planes(red, infrared, k, clear);
  const auto fit = estimate_ir_crosstalk(red.view(), infrared.view());
  ASSERT_TRUE(fit.has_value());
  EXPECT_NEAR(fit->k, k, 0.002);
  // The fit's b is the clear level itself, not the intercept of the line, which would be (1 − k) ×
  // clear: with k = 0.19 the two differ by about a fifth.
  EXPECT_NEAR(fit->b, clear, 2.0);
}

// Both signs and zero are covered, all within two tenths; 0.19 lies just inside that limit.
INSTANTIATE_TEST_SUITE_P(Cases, VelmarCrosstalkRecovery, ::testing::Values(-0.15, 0.0, 0.05, 0.12, 0.19));

TEST(VelmarCrosstalk, RatiosBeyondTwoTenthsAreLeftOut) {
  Plane red(16, 16), infrared(16, 16);
  crosstalk_planes(red, infrared, 0.35, to_log16(30000.0f));
  const auto fit = estimate_ir_crosstalk(red.view(), infrared.view());
  ASSERT_TRUE(fit.has_value());
  // Leaving out every ratio still gives a fit, with a slope of exactly 0 rather than one cut to
  // 0.2.
  EXPECT_EQ(fit->k, 0.0);
}

TEST(VelmarCrosstalk, NoBrightInfraredGivesNoFit) {
  Plane red = plane_of_size(16, 16, 5000.0f);
  // A plane wholly at this level does not count as bright. The result is then empty, which callers
  // must tell apart from a fit whose slope is 0.
  Plane infrared = plane_of_size(16, 16, 8847.23f);
  EXPECT_FALSE(estimate_ir_crosstalk(red.view(), infrared.view()).has_value());
}

TEST(VelmarCrosstalk, SmallPlanesHaveNoSlopeAndTheWeightedMeanLevel) {
  // Seven rows cannot hold a block of 8 × 8, so there is no ratio to take a slope from, however
  // many columns there are.
  Plane red(7, 20), infrared(7, 20);
  crosstalk_planes(red, infrared, 0.1, to_log16(30000.0f));
  const auto fit = estimate_ir_crosstalk(red.view(), infrared.view());
  ASSERT_TRUE(fit.has_value());
  EXPECT_EQ(fit->k, 0.0);
  // The level is a mean of log-16 values weighted by the square of the linear value, so brighter
  // film counts for more. All samples belong in the sum because all are bright: the darkest red,
  // 3000, still gives an infrared of about 23800.
  std::vector<double> w, wi;
  for (float v : infrared.samples) {
    w.push_back(static_cast<double>(v) * v);
    wi.push_back(w.back() * to_log16(v));
  }
  // The expected sums go through pairwise_sum64 too, since adding in another order could round
  // differently.
  EXPECT_DOUBLE_EQ(fit->b, pairwise_sum64(wi.data(), wi.size()) / pairwise_sum64(w.data(), w.size()));
}

// Only the first block is all bright, so the estimate is its ratio alone,
// even though the second block's other 63 values are bright.
TEST(VelmarCrosstalk, BlocksWithOneDarkValueGiveNoSlope) {
  Plane red(8, 16), infrared(8, 16);
  // The second block gets the opposite slope, so any share it had in the estimate would pull k
  // clearly away from 0.1.
  Plane red_a(8, 8), ir_a(8, 8), red_b(8, 8), ir_b(8, 8);
  crosstalk_planes(red_a, ir_a, 0.1, to_log16(30000.0f));
  crosstalk_planes(red_b, ir_b, -0.1, to_log16(30000.0f));
  for (std::size_t y = 0; y < 8; ++y)
    for (std::size_t x = 0; x < 8; ++x) {
      red.view().at(y, x) = red_a.view().at(y, x);
      infrared.view().at(y, x) = ir_a.view().at(y, x);
      red.view().at(y, x + 8) = red_b.view().at(y, x);
      infrared.view().at(y, x + 8) = ir_b.view().at(y, x);
    }
  // Column 13 is column 5 of the second block. This one dark value has to rule out the whole
  // block.
  infrared.view().at(5, 13) = 8000.0f;
  const auto fit = estimate_ir_crosstalk(red.view(), infrared.view());
  ASSERT_TRUE(fit.has_value());
  EXPECT_NEAR(fit->k, 0.1, 0.002);
}

// ---- column noise gain ----

// Infrared at 20000 with the same small noise pattern down every column;
// the listed columns carry ten times the pattern.
Plane noise_plane(std::size_t rows, std::size_t columns, std::vector<std::size_t> noisy) {
  Plane p(rows, columns);
  for (std::size_t y = 0; y < rows; ++y) {
    // The pattern steps between −24 and 24, with a further 40 taken off at rows 5, 28, 51 and so
    // on; at row 5 that is 21 − 40 = −19. It depends on the row alone, so all quiet columns are
    // equally noisy and their gain can be compared with 1 exactly.
    const float pattern = static_cast<float>(((y * 37) % 17) - 8) * 3.0f - (y % 23 == 5 ? 40.0f : 0.0f);
    for (std::size_t x = 0; x < columns; ++x) {
      const bool loud = std::find(noisy.begin(), noisy.end(), x) != noisy.end();
      p.view().at(y, x) = 20000.0f + (loud ? 10.0f : 1.0f) * pattern;
    }
  }
  return p;
}

TEST(VelmarNoise, SmallPlanesHaveGainOne) {
  // Each shape falls one short of one limit, 50 rows or 60 columns, and is ample in the other. The
  // noisy columns would show in the gains if the measurement ran.
  for (auto [rows, columns] : {std::pair<std::size_t, std::size_t>{49, 100}, {100, 59}}) {
    const std::vector<float> gains = column_noise_gain(noise_plane(rows, columns, {0, 1, 2, 3}).view());
    // Even without a measurement there is one gain for each column, so callers can index by
    // column.
    ASSERT_EQ(gains.size(), columns);
    for (float g : gains) EXPECT_EQ(g, 1.0f);
  }
  const std::vector<float> full = column_noise_gain(noise_plane(50, 60, {0, 1, 2, 3}).view());
  EXPECT_EQ(full[0], 4.0f) << "50 rows and 60 columns take the full path";
}

TEST(VelmarNoise, NoisyColumnsCappedAtFourQuietOnesAtOneEdgesReplicated) {
  const std::vector<float> gains = column_noise_gain(noise_plane(80, 120, {0, 1, 2, 3}).view());
  ASSERT_EQ(gains.size(), 120u);
  // Column 3's window holds column 0 five times and columns 1..3: 8 of 15.
  for (std::size_t x = 0; x <= 3; ++x) EXPECT_EQ(gains[x], 4.0f) << x;
  // Column 4's window holds column 0 four times and columns 1..3, 7 noisy of 15. That is one short
  // of a majority, and the gain drops straight to 1 with no step between.
  for (std::size_t x = 4; x < 120; ++x) EXPECT_EQ(gains[x], 1.0f) << x;
}

TEST(VelmarNoise, ModeratelyNoisyColumnsGetTheirRatio) {
  Plane p = noise_plane(80, 120, {});
  // Doubling the distance from 20000 doubles the noise and leaves the level alone.
  for (std::size_t y = 0; y < 80; ++y)
    for (std::size_t x = 5; x < 25; ++x) p.view().at(y, x) = 20000.0f + 2.0f * (p.view().at(y, x) - 20000.0f);
  // The reference comes from the quiet middle half (columns 30..89).
  const std::vector<float> gains = column_noise_gain(p.view());
  // Column 15's window, columns 8..22, lies wholly inside the doubled range 5..24, so no quiet
  // column takes part in its gain.
  EXPECT_NEAR(gains[15], 2.0f, 0.01f);
  EXPECT_EQ(gains[60], 1.0f);
}

// ---- multi-scale repair ----

TEST(VelmarRepair, DiscsHoldTheirPixelCounts) {
  for (auto [disc, count] : {std::pair<const Disc *, int>{&disc_radius4(), 69}, {&disc_radius2(), 21}}) {
    int n = 0;
    // x1 belongs to the row, hence the + 1. The plain rule dx² + dy² ≤ r² would give 49 and 13
    // pixels, so these discs are wider than their radii suggest.
    for (const DiscRow &row : *disc) n += row.x1 - row.x0 + 1;
    EXPECT_EQ(n, count);
  }
}

// A plain sum over the disc: rows outside add nothing, columns repeat the edge.
float direct_disc_sum(const Plane &p, const Disc &disc, std::size_t y, std::size_t x) {
  double sum = 0.0;
  for (const DiscRow &k : disc) {
    // The position is worked out signed, because an unsigned row 0 with dy = −1 would wrap to a
    // huge index and miss the test for negative rows.
    const long yy = static_cast<long>(y) + k.dy;
    if (yy < 0 || yy >= static_cast<long>(p.rows)) continue;
    for (int dx = k.x0; dx <= k.x1; ++dx) {
      const long xx = std::clamp<long>(static_cast<long>(x) + dx, 0, static_cast<long>(p.columns) - 1);
      sum += p.view().at(static_cast<std::size_t>(yy), static_cast<std::size_t>(xx));
    }
  }
  return static_cast<float>(sum);
}

TEST(VelmarRepair, DiscMeanSumsTheDiscWithReplicatedColumnsOnly) {
  Plane p(70, 45);
  // Multiples of 0.25 below 250 add up without rounding over 69 pixels. A wrong pixel that changes
  // the sum therefore changes it by at least 0.25, far above the allowance of 0.001.
  for (std::size_t i = 0; i < p.samples.size(); ++i) p.samples[i] = static_cast<float>((i * 7919) % 1000) * 0.25f;
  for (const Disc *disc : {&disc_radius4(), &disc_radius2()}) {
    // Despite its name disc_mean returns the sum: it is compared with direct_disc_sum, which does
    // not divide by the pixel count. Callers have to divide by the weight they need.
    const Plane s = disc_mean(p.view(), *disc);
    for (std::size_t y = 0; y < 70; ++y)
      for (std::size_t x = 0; x < 45; ++x)
        ASSERT_NEAR(s.view().at(y, x), direct_disc_sum(p, *disc, y, x), 1e-3f) << y << "," << x;
  }
}

TEST(VelmarRepair, BinomialCountsOutsideTapsAsZero) {
  const Plane b = binomial3(plane_of_size(5, 5, 16.0f).view());
  EXPECT_EQ(b.view().at(2, 2), 16.0f);
  // The weights are not scaled up again at the border. A corner keeps 3/4 of the weight in each
  // direction, 16 × 3/4 × 3/4 = 9; an edge loses one side only, 16 × 3/4 = 12.
  EXPECT_EQ(b.view().at(0, 0), 9.0f);
  EXPECT_EQ(b.view().at(0, 2), 12.0f);
}

// Reference values of the SplitMix64 output mix of the key 4 × (y × columns + x) + channel.
TEST(VelmarRepair, HashFractionIsTheSplitMixOfThePosition) {
  // The mix sends key 0 to 0, so the first pixel's first channel has fraction 0. The others are
  // whole numbers over 2^24, which a float holds exactly, so equality can be asked for.
  EXPECT_EQ(hash_fraction(0, 0, 0, 10), 0.0f);
  EXPECT_EQ(hash_fraction(0, 0, 1, 10), 722405.0f / 16777216.0f);
  EXPECT_EQ(hash_fraction(3, 7, 2, 100), 214504.0f / 16777216.0f);
  EXPECT_EQ(hash_fraction(1000, 2000, 0, 6000), 9385470.0f / 16777216.0f);
}

// A flat scene with one dip: the record lies at the surroundings' level and
// never below the unrepaired value. Clean corrected infrared lies 88.4 above
// the fit's clear level b (the clear-level shift), and the base carries
// 1.1 × (b − N(0)) of it.
struct FlatScene {
  Plane a = plane_of_size(32, 32, 1.0f);
  Plane icor = plane_of_size(32, 32, 60000.0f);
  std::array<Plane, 3> visible{plane_of_size(32, 32, 30000.0f), plane_of_size(32, 32, 31000.0f),
                               plane_of_size(32, 32, 32000.0f)};
  // The input holds views into this scene's own planes, so the scene must outlive it, and the
  // tests change the planes before they call this.
  RepairInput input(std::int32_t resolution) const {
    return RepairInput{a.view(), icor.view(), {visible[0].view(), visible[1].view(), visible[2].view()},
                       60000.0 - 88.3984375, resolution};
  }
};

TEST(VelmarRepair, DefectPixelTakesItsSurroundingsLevel) {
  FlatScene scene;
  scene.a.view().at(16, 16) = 0.02f;
  scene.icor.view().at(16, 16) = 58000.0f;
  // The visible channels dip by the same 2000 as the corrected infrared, as dust does on the log
  // scale.
  for (auto &v : scene.visible) v.view().at(16, 16) -= 2000.0f;
  for (std::int32_t resolution : {1200, 2400}) {
    const auto records = repair_defects(scene.input(resolution), {{16, 16}});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].row, 16u);
    EXPECT_EQ(records[0].column, 16u);
    for (int c = 0; c < 3; ++c) {
      // Pixel (0, 0) is far from the dip. For the first channel the target is 30000 − 97.24 =
      // 29902.76, and the record may be 20 off.
      const float around = scene.visible[c].view().at(0, 0) - 1.1f * 88.3984375f;
      EXPECT_NEAR(records[0].value[c], around, 0.01f * 2000.0f) << c;
      EXPECT_GE(records[0].value[c], scene.visible[c].view().at(16, 16));
    }
  }
}

TEST(VelmarRepair, NoRecordWhenAChannelComesOutAtZeroOrBelow) {
  FlatScene scene;
  std::fill(scene.visible[2].samples.begin(), scene.visible[2].samples.end(), 0.0f);
  scene.a.view().at(5, 5) = 0.5f;
  // One channel without a positive value drops the record of the whole pixel, though the other two
  // are sound. There can be fewer records than pixels asked for, so they must be matched by row
  // and column, not by index.
  EXPECT_TRUE(repair_defects(scene.input(1200), {{5, 5}}).empty());
}

TEST(VelmarRepair, RecordNeverBelowTheUnrepairedValue) {
  FlatScene scene;
  // The pixel is brighter than everything around it.
  scene.a.view().at(10, 10) = 0.3f;
  for (auto &v : scene.visible) v.view().at(10, 10) += 5000.0f;
  const auto records = repair_defects(scene.input(1200), {{10, 10}});
  ASSERT_EQ(records.size(), 1u);
  // The surroundings alone would give the first channel about 29903; the record is raised to the
  // pixel's own 35000 exactly.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(records[0].value[c], scene.visible[c].view().at(10, 10));
}

TEST(VelmarRepair, GrainOnlyInsideTheMidToneBand) {
  // Below the band: no grain, so the record of a flat scene is its level.
  FlatScene low;
  for (auto &v : low.visible) std::fill(v.samples.begin(), v.samples.end(), 30000.0f);
  low.a.view().at(8, 8) = 0.5f;
  // The base lies about 97 below the flat level, so the exact 30000 comes from the floor at the
  // unrepaired value.
  const auto plain = repair_defects(low.input(1200), {{8, 8}, {8, 9}, {9, 8}});
  ASSERT_EQ(plain.size(), 3u);
  for (const auto &r : plain)
    for (float v : r.value) EXPECT_EQ(v, 30000.0f);
  // Inside the band the channels of neighbouring pixels differ by their grain.
  FlatScene mid;
  for (auto &v : mid.visible) std::fill(v.samples.begin(), v.samples.end(), 52000.0f);
  mid.a.view().at(8, 8) = 0.5f;
  const auto grained = repair_defects(mid.input(1200), {{8, 8}, {8, 9}, {9, 8}});
  ASSERT_EQ(grained.size(), 3u);
  int differing = 0;
  for (const auto &r : grained)
    for (float v : r.value) {
      // The bound uses the largest of the channels' grain amplitudes, 0.025: half of it at 52000
      // is 650, with 1 for rounding.
      EXPECT_NEAR(v, 52000.0f, 52000.0f * 0.025f * 0.5f + 1.0f);
      differing += v != 52000.0f;
    }
  // Not every value has to differ: where base and grain together stay below 52000, the floor
  // brings the record back to exactly that.
  EXPECT_GT(differing, 0);
}

// ---- candidates ----

TEST(VelmarCandidates, LongDeepRunExcludesPixelsFourRowsAway) {
  const std::size_t rows = 20, columns = 30;
  const Plane a = plane_of_size(rows, columns, 0.5f);
  Plane icor = plane_of_size(rows, columns, 60000.0f);
  for (std::size_t x = 5; x < 18; ++x) icor.view().at(10, x) = 40000.0f;  // 13 columns
  const Mask m = candidate_mask(a.view(), icor.view());
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      // The run covers columns 5..17, and taking four off each end leaves 9..13. The exclusion
      // falls on the rows exactly four above and below; the run itself and the rows between stay
      // candidates.
      const bool excluded = (y == 6 || y == 14) && x >= 9 && x <= 13;
      EXPECT_EQ(m.view().at(y, x), excluded ? 0 : 1) << y << "," << x;
    }
}

TEST(VelmarCandidates, OnlyAttenuatedPixelsAreCandidates) {
  Plane a = plane_of_size(6, 6, 1.0f);
  // Any attenuation below 1 makes a candidate, however slight. The pixels are listed row by row,
  // the order the checks below rely on.
  a.view().at(2, 3) = 0.99f;
  a.view().at(4, 1) = 0.02f;
  const Mask m = candidate_mask(a.view(), plane_of_size(6, 6, 60000.0f).view());
  const auto pixels = defect_pixels(m.view());
  ASSERT_EQ(pixels.size(), 2u);
  EXPECT_EQ(pixels[0].row, 2u);
  EXPECT_EQ(pixels[0].column, 3u);
  EXPECT_EQ(pixels[1].row, 4u);
  EXPECT_EQ(pixels[1].column, 1u);
}

TEST(VelmarCandidates, ThresholdsAndAttenuation) {
  const std::vector<float> thr = column_thresholds(std::vector<float>{0.5f, 1.0f, 2.0f, 9.0f}, 0.985f);
  // The threshold is (noise − 1) × 208.80859375 with the noise held to 1..4: 0.5 and 1 give 0, 2
  // gives one step, and 9 counts as 4 and gives three.
  EXPECT_EQ(thr[0], 0.0f);
  EXPECT_EQ(thr[1], 0.0f);
  EXPECT_EQ(thr[2], 208.80859375f);
  EXPECT_EQ(thr[3], 3.0f * 208.80859375f);
  // w − Imin of 0 gives 1; 960.4 units deeper gives the floor.
  Plane imin = plane_of_size(1, 3);
  const double b = 60000.0;
  // Attenuation starts at w, a fixed distance below the clear level, so small dips above it leave
  // the map at 1. The column thresholds are 0 here and do not move it.
  const float w = static_cast<float>(b - 119.41015625);
  imin.view().at(0, 0) = w;
  imin.view().at(0, 1) = w - 480.0f;
  imin.view().at(0, 2) = w - 2000.0f;
  const Plane a = attenuation_map(imin.view(), std::vector<float>{0.0f, 0.0f, 0.0f}, b);
  EXPECT_EQ(a.view().at(0, 0), 1.0f);
  // This is 1 − 0.49978 = 0.50022. The next pixel would come to 1 − 2.08 = −1.08 and is held at
  // 0.02, which keeps the map above zero.
  EXPECT_NEAR(a.view().at(0, 1), 1.0f - 480.0f * 0.0010412111f, 1e-5f);
  EXPECT_EQ(a.view().at(0, 2), 0.02f);
}

// ---- the whole removal ----

struct Mark {
  // The column comes first here, unlike the (row, column) order of at(). Radius 0 marks a single
  // pixel, and transmission is the share of light let through.
  std::size_t x, y;
  int radius;
  double transmission;
};

// A frame of smooth colour with a black offset of 300, an infrared plane of
// clear film with the red record's crosstalk, and dust marks that take the
// same share of light from every plane.
struct DustFrame {
  std::size_t rows, columns;
  Array3<std::uint16_t> image;
  // `clean` is the frame before the dust and `marked` the pixels the dust covers: what the
  // removal's image and mask are compared with.
  Array3<std::uint16_t> clean;
  Array2<std::uint16_t> infrared;
  Mask marked;

  DustFrame(std::size_t rows, std::size_t columns, const std::vector<Mark> &marks, double k = 0.08)
      : rows(rows), columns(columns), image(rows, columns, 3), clean(rows, columns, 3),
        infrared(rows, columns), marked(mask_of_size(rows, columns)) {
    std::vector<double> light(rows * columns, 1.0);
    for (const Mark &m : marks)
      for (long y = static_cast<long>(m.y) - m.radius; y <= static_cast<long>(m.y) + m.radius; ++y)
        for (long x = static_cast<long>(m.x) - m.radius; x <= static_cast<long>(m.x) + m.radius; ++x) {
          // Marks may reach over the edge or lie outside altogether: of some_dust() only the first
          // falls inside a frame of 64 × 80.
          if (y < 0 || x < 0 || y >= static_cast<long>(rows) || x >= static_cast<long>(columns)) continue;
          const long dy = y - static_cast<long>(m.y), dx = x - static_cast<long>(m.x);
          if (dx * dx + dy * dy > m.radius * m.radius) continue;
          // Overlapping marks multiply, so 0.4 over 0.5 lets 0.2 of the light through.
          light[y * columns + x] *= m.transmission;
          marked.view().at(y, x) = 1;
        }
    const double clear_code = to_log16(0.9f * 65535.0f);
    for (std::size_t y = 0; y < rows; ++y)
      for (std::size_t x = 0; x < columns; ++x) {
        const double fx = static_cast<double>(x) / columns, fy = static_cast<double>(y) / rows;
        const double content[3] = {8000 + 30000 * fx + 3000 * std::sin(fy * 5), 12000 + 20000 * fy,
                                   30000 - 15000 * fx + 5000 * fy};
        const double l = light[y * columns + x];
        for (int c = 0; c < 3; ++c) {
          clean.view().at(y, x, c) = static_cast<std::uint16_t>(std::lround(content[c] + 300));
          // Dust dims the light but not the black offset, so the 300 is added afterwards: 20000 at
          // 0.4 is stored as 8300, not 8120.
          image.view().at(y, x, c) = static_cast<std::uint16_t>(std::lround(content[c] * l + 300));
        }
        // The crosstalk follows the content without its offset, so the recovery depends on the 300
        // being taken off the red channel first.
        const double code = k * to_log16(static_cast<float>(content[0])) + (1 - k) * clear_code;
        infrared.view().at(y, x) = static_cast<std::uint16_t>(std::lround((std::exp2(code / 4095.9375) - 1) * l));
      }
  }

  VelmarResult remove(std::int32_t resolution, float noise = 1.0f) const {
    const std::vector<float> column_noise(columns, noise);
    return velmar_remove_defects(image.view(), infrared.view(), column_noise, resolution);
  }
};

std::vector<Mark> some_dust() {
  return {{30, 30, 2, 0.4}, {100, 40, 1, 0.5}, {60, 90, 3, 0.35}, {150, 100, 0, 0.3},
          {170, 20, 2, 0.6}, {10, 110, 1, 0.45}};
}

// Repaired pixels come back to the content up to the repair's grain (half
// the channel's amplitude times the log-16 value at most), its base offset and
// a little interpolation; unmarked pixels are not touched at all.
TEST(VelmarRemoval, MarksComeBackCloseToTheContentAndOthersStay) {
  const DustFrame frame(128, 192, some_dust());
  const VelmarResult result = frame.remove(500);
  const double amplitude[3] = {0.015, 0.015, 0.025};
  ASSERT_EQ(result.image.rows, 128u);
  ASSERT_EQ(result.image.channels, 3u);
  // The offset has to go before the log, or a given share of lost light would not be the same
  // distance at every brightness.
  auto log16 = [](int count) { return static_cast<double>(to_log16(static_cast<float>(count - 300))); };
  for (std::size_t y = 0; y < frame.rows; ++y)
    for (std::size_t x = 0; x < frame.columns; ++x) {
      const bool marked = frame.marked.view().at(y, x) != 0;
      EXPECT_EQ(result.mask.view().at(y, x), marked ? 1 : 0) << y << "," << x;
      for (std::size_t c = 0; c < 3; ++c) {
        const int got = result.image.at(y, x, c);
        if (!marked) {
          ASSERT_EQ(got, frame.image.view().at(y, x, c)) << "unmarked " << y << "," << x;
          continue;
        }
        const double want = log16(frame.clean.view().at(y, x, c));
        const double dust = want - log16(frame.image.view().at(y, x, c));
        const double off = std::fabs(log16(got) - want);
        ASSERT_LE(off, 0.5 * amplitude[c] * want + 250.0) << c << " at " << y << "," << x;
        // The lightest mark lets 0.6 through, a dip of about 3019 units, so at least half of even
        // that must be made good. The bound above alone would not show that a shallow mark was
        // repaired.
        ASSERT_LT(off, 0.5 * dust) << c << " at " << y << "," << x;
      }
    }
}

TEST(VelmarRemoval, AboveFiveHundredFiftyPpiTheRimIsTakenToo) {
  const DustFrame frame(128, 192, some_dust());
  const VelmarResult at_550 = frame.remove(550);
  // 550 is the last resolution without the rim; one more widens the mask by a pixel in all eight
  // directions.
  const VelmarResult at_551 = frame.remove(551);
  std::size_t rim = 0;
  for (std::size_t y = 0; y < frame.rows; ++y)
    for (std::size_t x = 0; x < frame.columns; ++x) {
      bool near = false;
      for (long dy = -1; dy <= 1; ++dy)
        for (long dx = -1; dx <= 1; ++dx) {
          const long yy = static_cast<long>(y) + dy, xx = static_cast<long>(x) + dx;
          if (yy >= 0 && xx >= 0 && yy < 128 && xx < 192 && frame.marked.view().at(yy, xx)) near = true;
        }
      const bool marked = frame.marked.view().at(y, x) != 0;
      EXPECT_EQ(at_550.mask.view().at(y, x), marked ? 1 : 0);
      EXPECT_EQ(at_551.mask.view().at(y, x), near ? 1 : 0) << y << "," << x;
      rim += near && !marked;
      for (std::size_t c = 0; c < 3; ++c) {
        if (!near) {
          ASSERT_EQ(at_551.image.at(y, x, c), frame.image.view().at(y, x, c));
        }
        // The rim pixels were not dimmed here, so this also checks that repairing them does no
        // harm.
        ASSERT_GE(at_551.image.at(y, x, c), frame.image.view().at(y, x, c)) << "never darker";
      }
    }
  EXPECT_GT(rim, 0u);
}

TEST(VelmarRemoval, ColumnNoiseRaisesTheThreshold) {
  // Shallow marks (10 % of the light) are found with quiet columns only.
  const DustFrame frame(96, 128, {{40, 40, 2, 0.9}, {90, 60, 1, 0.9}});
  // Losing a tenth of the light is a dip of about 623 units. With the 0.985 of the threshold test,
  // a noise of 4 alone raises the threshold by 626, which hides it.
  const VelmarResult quiet = frame.remove(500, 1.0f);
  const VelmarResult noisy = frame.remove(500, 4.0f);
  std::size_t found_quiet = 0, found_noisy = 0;
  for (std::uint8_t m : quiet.mask.samples) found_quiet += m;
  for (std::uint8_t m : noisy.mask.samples) found_noisy += m;
  // Discs of radius 2 and 1 by dx² + dy² ≤ r² have 13 and 5 pixels.
  EXPECT_EQ(found_quiet, 13u + 5u);
  EXPECT_EQ(found_noisy, 0u);
}

TEST(VelmarRemoval, WithoutBrightInfraredTheFrameOnlyLosesItsBlackOffset) {
  DustFrame frame(64, 80, some_dust());
  // The infrared is at most 0.9 of full scale, so a tenth of it stays below 5900, too dark for a
  // crosstalk fit. The removal must then return the frame with an empty mask instead of failing.
  for (auto &v : frame.infrared.samples) v = static_cast<std::uint16_t>(v / 10);
  // A value below the offset is the one case that changes: 120 comes out as 300.
  frame.image.view().at(3, 4, 1) = 120;
  const VelmarResult result = frame.remove(500);
  for (std::uint8_t m : result.mask.samples) ASSERT_EQ(m, 0);
  for (std::size_t y = 0; y < 64; ++y)
    for (std::size_t x = 0; x < 80; ++x)
      for (std::size_t c = 0; c < 3; ++c)
        ASSERT_EQ(result.image.at(y, x, c), std::max<std::uint16_t>(frame.image.view().at(y, x, c), 300));
  EXPECT_EQ(result.image.at(3, 4, 1), 300);
}

TEST(VelmarRemoval, SameBytesForAnyNumberOfThreads) {
  const DustFrame frame(200, 256, some_dust());
  const VelmarResult many = frame.remove(2400);
  VelmarResult one;
  {
    // The limit holds while this object lives, so the second run has to happen inside the block,
    // with its result kept outside.
    tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
    one = frame.remove(2400);
  }
  const std::size_t n = frame.rows * frame.columns * 3;
  EXPECT_TRUE(std::equal(many.image.data, many.image.data + n, one.image.data));
  EXPECT_EQ(many.mask.samples, one.mask.samples);
}

TEST(VelmarRemoval, RejectsMismatchedInputs) {
  // Each call below spoils one argument and keeps the others right, so a throw can be put down to
  // that argument: the infrared's rows, the length of the column noise, then the number of
  // channels.
  const DustFrame frame(64, 80, {});
  Array2<std::uint16_t> small(60, 80);
  const std::vector<float> noise(80, 1.0f), short_noise(79, 1.0f);
  EXPECT_THROW(velmar_remove_defects(frame.image.view(), small.view(), noise, 500), InternalError);
  EXPECT_THROW(velmar_remove_defects(frame.image.view(), frame.infrared.view(), short_noise, 500),
               InternalError);
  Array3<std::uint16_t> two(64, 80, 2);
  EXPECT_THROW(velmar_remove_defects(two.view(), frame.infrared.view(), noise, 500), InternalError);
}

}  // namespace
}  // namespace korvel
