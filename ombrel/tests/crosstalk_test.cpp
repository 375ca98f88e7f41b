// The crosstalk estimate: recovering a known crosstalk, the sampling grid,
// and its treatment of blocks with dark infrared.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ombrel_api.h"
#include "ombrel_engine.h"
#include "ombrel_frames.h"

namespace ombrel {
namespace {

using testing::Frame;
using testing::FrameSpec;

using testing::EnginePtr;

EnginePtr estimate(Frame &frame, const OmbrelInfoDynamicTag &info, int32_t bitDepth = 14) {
  EnginePtr engine(begin(101, testing::static_record(bitDepth)));
  EXPECT_EQ(engine->prepareFrame(info), kStatusOk);
  engine->estimateCrosstalk(frame.planes());
  return engine;
}

struct RecoveryCase {
  double crosstalk;
  int32_t bitDepth;
};

class CrosstalkRecovery : public ::testing::TestWithParam<RecoveryCase> {};

// The plane-0 content changes smoothly, so the quadrants of a block see the
// infrared follow it by the frame's crosstalk.
TEST_P(CrosstalkRecovery, RecoversTheFramesCrosstalkAndClearLevel) {
  const RecoveryCase &c = GetParam();
  // Clear film well below M, so the infrared of a negative crosstalk fits.
  FrameSpec spec{256, 128, c.bitDepth, c.crosstalk, 0.4};
  Frame frame(spec);
  EnginePtr engine = estimate(frame, testing::dynamic_record(256, 128), c.bitDepth);
  EXPECT_NEAR(engine->crosstalk, c.crosstalk, 0.01f);
  // Crosstalk-free infrared sits at the clear film's log code.
  const double clear = testing::log_code(spec.clearFraction * top_sample_for(c.bitDepth), c.bitDepth);
  EXPECT_NEAR(engine->clearLevel, clear, 0.002 * clear);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrosstalkRecovery,
                         ::testing::Values(RecoveryCase{0.0, 14}, RecoveryCase{0.05, 14},
                                           RecoveryCase{0.2, 14}, RecoveryCase{0.4, 14},
                                           RecoveryCase{-0.1, 14}, RecoveryCase{0.15, 12}));

// Plane 0 a ramp along the rows only, so every quadrant of a block has the
// same plane-0 contrast and the same infrared ratio: ratios outside
// −0.125..0.425 are never taken, and inside it they give k.
class RampCrosstalk : public ::testing::TestWithParam<double> {};

TEST_P(RampCrosstalk, RatiosOutsideTheWindowGiveNoCrosstalk) {
  const double a = GetParam();
  Frame frame(FrameSpec{256, 64});
  const double clear = testing::log_code(0.4 * 16383, 14);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const uint16_t v = static_cast<uint16_t>(1000 + 50 * x);
      frame.at(0, x, y) = v;
      const double code = a * testing::log_code(v, 14) + (1.0 - a) * clear;
      frame.at(3, x, y) = static_cast<uint16_t>(std::lround(testing::sample_of_log_code(code, 14)));
    }
  EnginePtr engine = estimate(frame, testing::dynamic_record(256, 64));
  const bool inside = a >= -0.125 && a <= 0.425;
  EXPECT_NEAR(engine->crosstalk, inside ? a : 0.0, 0.005) << a;
  if (!inside) {
    EXPECT_EQ(engine->blockWeightSum, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RampCrosstalk, ::testing::Values(-0.3, -0.11, 0.0, 0.3, 0.41, 0.45, 0.6));

// A frame of constant infrared c: S4 counts the sampled samples times c².
struct GridCase {
  int32_t width, height;
  int32_t sampled;  // samples of the 64-row, 96-column region that the grid takes
};

class SamplingGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(SamplingGrid, SamplesEveryStepthRowAndColumnOfWholeBlocks) {
  const GridCase &c = GetParam();
  Frame frame(FrameSpec{c.width, c.height});
  const uint16_t level = 9000;
  for (int32_t y = 0; y < c.height; ++y)
    for (int32_t x = 0; x < c.width; ++x) frame.at(3, x, y) = level;
  // The region is 64 rows by 96 columns, with a few rows and columns more
  // that do not fill a block.
  EnginePtr engine = estimate(frame, testing::region_record(c.width, c.height, 5, 7, 5 + 96 + 6,
                                                            7 + 64 + 5));
  EXPECT_EQ(engine->sampleWeightSum, static_cast<double>(c.sampled) * level * level);
  EXPECT_NEAR(engine->clearLevel, engine->logTable[level], 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SamplingGrid,
                         ::testing::Values(GridCase{200, 120, 8 * 12 * 64},
                                           GridCase{1000, 999, 8 * 12 * 64},
                                           GridCase{1000, 1000, 2 * 3 * 64}));

TEST(OmbrelCrosstalk, DarkInfraredInEveryBlockGivesNoCrosstalk) {
  Frame frame(FrameSpec{128, 64, 14, 0.2});
  for (int32_t by = 0; by < 64; by += 8)
    for (int32_t bx = 0; bx < 128; bx += 8) frame.at(3, bx + 3, by + 5) = 0;
  EnginePtr engine = estimate(frame, testing::dynamic_record(128, 64));
  EXPECT_EQ(engine->crosstalk, 0.0f);
  EXPECT_EQ(engine->blockWeightSum, 0.0);
  // The level still comes from every non-zero infrared sample, with k = 0.
  double w_sum = 0.0, wl_sum = 0.0;
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 128; ++x) {
      const uint16_t ir = frame.at(3, x, y);
      if (ir == 0) continue;
      const double w = static_cast<double>(ir) * ir;
      w_sum += w;
      wl_sum += engine->logTable[ir] * w;
    }
  EXPECT_NEAR(engine->clearLevel, wl_sum / w_sum, 0.01);
}

TEST(OmbrelCrosstalk, NoInfraredLeavesTheClearLevelUndefined) {
  Frame frame(FrameSpec{64, 32});
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 64; ++x) frame.at(3, x, y) = 0;
  EnginePtr engine = estimate(frame, testing::dynamic_record(64, 32));
  EXPECT_EQ(engine->crosstalk, 0.0f);
  EXPECT_TRUE(std::isnan(engine->clearLevel));
}

// A block's weight grows with the infrared seen to its left in the band.
TEST(OmbrelCrosstalk, BlockOrderWithinABandMatters) {
  FrameSpec spec{16, 8, 14, 0.0};
  Frame frame(spec);
  // Block A: strong plane-0 contrast with a ratio of 0.1, bright infrared.
  // Block B: the same contrast with a ratio of 0.3, dim infrared.
  auto fill = [&](int32_t x0, double ratio, double infrared_level) {
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = x0; x < x0 + 8; ++x) {
        const double visible = (x - x0 < 4) == (y < 4) ? 2000.0 : 9000.0;
        frame.at(0, x, y) = static_cast<uint16_t>(visible);
        const double code = testing::log_code(infrared_level, 14) +
                            ratio * (testing::log_code(visible, 14) - testing::log_code(5000, 14));
        frame.at(3, x, y) = static_cast<uint16_t>(std::lround(testing::sample_of_log_code(code, 14)));
      }
  };
  fill(0, 0.1, 14000);
  fill(8, 0.3, 3000);
  const float k_ab = estimate(frame, testing::dynamic_record(16, 8))->crosstalk;
  Frame swapped(spec);
  for (int p = 0; p < 4; ++p)
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 16; ++x) swapped.at(p, x, y) = frame.at(p, (x + 8) % 16, y);
  const float k_ba = estimate(swapped, testing::dynamic_record(16, 8))->crosstalk;
  EXPECT_GT(k_ab, 0.1f);
  EXPECT_LT(k_ab, 0.3f);
  EXPECT_GT(k_ba, 0.1f);
  EXPECT_LT(k_ba, 0.3f);
  EXPECT_GT(std::fabs(k_ab - k_ba), 0.01f);
}

}  // namespace
}  // namespace ombrel
