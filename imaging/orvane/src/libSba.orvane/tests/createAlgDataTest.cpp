// The sampling step: grid geometry, cell means, correction, axes, floors
// and statistics.
#include <gtest/gtest.h>

#include "SbaAxes.h"
#include "SbaSamplingFixture.h"

namespace create_alg_data_test {

using sba_testing::SamplingRun;

// Samples small synthetic frames and checks the grid, the planes and the statistics against values
// worked out by hand. Each test fills a SamplingRun, adjusts its pixels, margins, flags, tables or
// floors, and calls run(), which fills the grid, planes and statistics in place. Planes have 864
// cells, 24 rows of 36, and hold in order the three colours, the three axes, hue and saturation.
// The pattern 0x5A5A marks a plane cell that was not written.
struct GridCase {
  std::int32_t columns, rows, columnStep, rowStep, columnMargin, rowMargin;
};

class SbaCentredGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(SbaCentredGrid, CentresItsCells) {
  const GridCase &c = GetParam();
  SamplingRun frame(c.columns, c.rows, 100);
  ASSERT_EQ(frame.run(), 0);
  EXPECT_EQ(frame.grid.columnStep, c.columnStep);
  EXPECT_EQ(frame.grid.rowStep, c.rowStep);
  EXPECT_EQ(frame.grid.columnMargin, c.columnMargin);
  EXPECT_EQ(frame.grid.rowMargin, c.rowMargin);
  EXPECT_EQ(frame.grid.cellArea, c.columnStep * c.rowStep);
  EXPECT_EQ(frame.grid.sampleCount, 864);
}

// Steps round down and the margins share what is left. For 1000 × 700: 1000 / 36 gives 27, leaving
// 1000 - 972 = 28 and a margin of 14; 700 / 24 gives 29, leaving 700 - 696 = 4 and a margin of 2.
INSTANTIATE_TEST_SUITE_P(Frames, SbaCentredGrid,
                         ::testing::Values(GridCase{36, 24, 1, 1, 0, 0}, GridCase{1000, 700, 27, 29, 14, 2}));

TEST(SbaSampling, EveryPixelIsASampleOnTheSmallestFrame) {
  SamplingRun frame(36, 24);
  for (int i = 0; i < 864; ++i) frame.r[i] = static_cast<std::uint16_t>(i), frame.g[i] = 7, frame.b[i] = 3;
  ASSERT_EQ(frame.run(), 0);
  for (int i = 0; i < 864; ++i) ASSERT_EQ(frame.plane(0, i), i > 4095 ? 4095 : i);
  EXPECT_EQ(frame.stats.maximum[0], 863);
  EXPECT_EQ(frame.stats.mean[0], 432);  // 372816 / 864 = 431.5, away from zero
}

TEST(SbaSampling, FramesWithoutAPixelPerCellAreRefused) {
  SamplingRun explicitMargins(100, 100, 5);
  // A margin of 40 on both sides leaves 20 columns for 36 cells, a step of 0, although the rows
  // would still fit.
  explicitMargins.grid.columnMargin = 40, explicitMargins.grid.rowMargin = 10;
  EXPECT_EQ(explicitMargins.run(), -160);
  EXPECT_EQ(explicitMargins.planes[0], 0x5A5A) << "no plane is written";
  EXPECT_EQ(explicitMargins.stats.minimum[0], 32000);

  // A centred grid on a frame below 36 × 24 would divide by empty cells.
  SamplingRun tiny(20, 10, 5);
  EXPECT_EQ(tiny.run(), -160);
  EXPECT_EQ(tiny.planes[0], 0x5A5A);
}

TEST(SbaSampling, NeutralAndColouredCells) {
  SamplingRun frame(36, 24, 700);
  frame.wantHue = frame.wantSaturation = 1;
  // Only cell 1 is coloured. Its sum 150 / √3 = 86.6 gives 87, green halfway between red and blue
  // gives 0, and (0 - 100) / √2 = -70.7 gives -71. Saturation is the length of (0, -71), so 71. A
  // neutral cell has saturation 0 but hue 1.
  frame.r[1] = 100, frame.g[1] = 50, frame.b[1] = 0;
  ASSERT_EQ(frame.run(), 0);
  EXPECT_EQ(frame.plane(4, 0), 0);
  EXPECT_EQ(frame.plane(5, 0), 0);
  EXPECT_EQ(frame.plane(6, 0), 1);
  EXPECT_EQ(frame.plane(7, 0), 0);
  EXPECT_EQ(frame.plane(3, 1), 87);
  EXPECT_EQ(frame.plane(4, 1), 0);
  EXPECT_EQ(frame.plane(5, 1), -71);
  EXPECT_EQ(frame.plane(6, 1), 11);
  EXPECT_EQ(frame.plane(7, 1), 71);
}

TEST(SbaSampling, SaturationAloneFillsItsOwnPlane) {
  SamplingRun frame(36, 24, 700);
  frame.wantSaturation = 1;
  frame.r[1] = 100, frame.g[1] = 50, frame.b[1] = 0;
  ASSERT_EQ(frame.run(), 0);
  EXPECT_EQ(frame.plane(6, 1), 0x5A5A) << "the hue plane is not written";
  EXPECT_EQ(frame.plane(7, 1), 71);
  // The neutral cells all have saturation 0, so this maximum can only come from cell 1.
  EXPECT_EQ(frame.stats.maximum[7], 71);
}

TEST(SbaSampling, BrightCellsAreRefusedAboveTheLimitOnly) {
  SamplingRun limit(36, 24, 10);
  // 32000 is still accepted but clipped to 4095 in the plane; one more fails the whole run with
  // -155.
  limit.g[5] = 32000;
  ASSERT_EQ(limit.run(), 0);
  EXPECT_EQ(limit.plane(1, 5), 4095);

  SamplingRun above(36, 24, 10);
  above.b[5] = 32001;
  EXPECT_EQ(above.run(), -155);
  EXPECT_EQ(above.plane(0, 4), 10) << "cells before the failing one are kept";
  // Blue is at fault, yet red is missing too: a cell is stored only after all three colours have
  // passed.
  EXPECT_EQ(above.plane(0, 5), 0x5A5A);
}

TEST(SbaSampling, FloorsKeepTheMinimumsAboveThem) {
  SamplingRun frame(36, 24, 40);
  // The comparison is strict. At 40 a floor of 40 lets nothing through, so the minimum stays at
  // its start of 32000, while a floor of 39 admits the value. The maximum ignores the floor.
  frame.floor[0] = 40, frame.floor[1] = 39;
  ASSERT_EQ(frame.run(), 0);
  EXPECT_EQ(frame.stats.minimum[0], 32000);
  EXPECT_EQ(frame.stats.minimum[1], 40);
  EXPECT_EQ(frame.stats.maximum[0], 40);
}

struct CorrectionCase {
  std::int32_t flags;
  std::int16_t target;
  std::int16_t red;        // the sampled red of value 1000
  std::int16_t offsetAfter;
};

class SbaCorrection : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(SbaCorrection, AppliesTheDifferenceByFlags) {
  const CorrectionCase &c = GetParam();
  SamplingRun frame(36, 24, 1000);
  frame.flags = c.flags;
  frame.target[0] = c.target;
  ASSERT_EQ(frame.run(), 0);
  EXPECT_EQ(frame.offsets[0], c.offsetAfter);
  EXPECT_EQ(frame.plane(0, 0), c.red);
}

// With no flag the difference of 80 is held to 50 for this run. 0x100 lifts that limit. 0x200
// leaves the samples alone and stores the full 80 in the offsets instead, and it wins when both
// flags are set.
INSTANTIATE_TEST_SUITE_P(Flags, SbaCorrection,
                         ::testing::Values(CorrectionCase{0, 80, 1050, 0}, CorrectionCase{0, -80, 950, 0},
                                           CorrectionCase{0x100, 80, 1080, 0},
                                           CorrectionCase{0x200, 80, 1000, 80},
                                           CorrectionCase{0x300, 80, 1000, 80}));

TEST(SbaSampling, TablesReplaceTheValueBeforeTheOffset) {
  std::vector<std::int16_t> tables(3 * 4096);
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4096; ++i) tables[k * 4096 + i] = static_cast<std::int16_t>(i / (k + 1));
  SamplingRun frame(36, 24, 900);
  frame.tables = tables.data();
  // Blue shows the order of the steps: 900 / 3 = 300 from the table, less 100, is 200. Taking the
  // offset off first would give 800 / 3 = 266.
  frame.offsets[2] = 100;
  ASSERT_EQ(frame.run(), 0);
  EXPECT_EQ(frame.plane(0, 0), 900);
  EXPECT_EQ(frame.plane(1, 0), 450);
  EXPECT_EQ(frame.plane(2, 0), 200);
}

TEST(SbaSampling, VarianceOfAConstantFrameIsTheHalfDivisorShift) {
  SamplingRun frame(36, 24, 12);
  ASSERT_EQ(frame.run(), 0);
  EXPECT_EQ(frame.stats.mean[0], 12);
  EXPECT_FLOAT_EQ(frame.stats.sumOfSquares[0], 864.0f * 144.0f);
  // X = 0, so the variance is ⌊(n² − 1) / 2⌋ / (n² − 1).
  EXPECT_FLOAT_EQ(frame.stats.variance[0], static_cast<float>(373247.0 / 746495.0));
}

TEST(SbaSampling, CellModesChooseThePixels) {
  SamplingRun frame(72, 48, 0);
  for (int row = 0; row < 48; ++row)
    for (int col = 0; col < 72; ++col) frame.r[row * 72 + col] = static_cast<std::uint16_t>(col % 2 == 0 ? 100 : 300);
  const std::int16_t expected[3] = {200, 100, 100};
  for (int mode = 0; mode < 3; ++mode) {
    // The grid is set up afresh for each mode because run() replaces the centring margins with
    // real ones.
    frame.grid = {48, 72, kSbaCentredMargin, kSbaCentredMargin, 0, 0, 24, 36, 0, 0, mode};
    ASSERT_EQ(frame.run(), 0);
    EXPECT_EQ(frame.plane(0, 0), expected[mode]) << "cell mode " << mode;
  }
}

}  // namespace create_alg_data_test
