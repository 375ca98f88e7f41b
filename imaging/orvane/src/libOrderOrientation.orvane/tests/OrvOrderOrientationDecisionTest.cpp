// The orientation maths: the trimmed mean, the decision table over vote
// counts (ranges, never lowering, the earlier step's flip, step 29's early
// answer), and the votes of small pictures with a red or a plain band.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "OrvOrderOrientationParams.h"
#include "calcFrameOrientationProb.h"
#include "outlierTrimmedMean.h"

namespace orv_order_orientation_decision_test {

OrvOrderOrientationTables tablesOf(double value) {
  OrvOrderOrientationTables tables{};
  for (int i = 1; i < 8; ++i) tables.R[i] = value;
  for (int i = 1; i < 4; ++i) tables.G[i] = value;
  tables.B[1] = value;
  for (int i = 1; i < 11; ++i) tables.SM[i] = value;
  for (int i = 1; i < 9; ++i) tables.UG[i] = value;
  return tables;
}

TEST(OutlierTrimmedMeanTest, MovesTowardTheMeanWithoutTheLargest) {
  // s = (10 + 0 - 4) / 10 * 4 / 2 = 1.2: w = 1.25, the mean without the
  // largest is (8 - 10) / 3.
  EXPECT_FLOAT_EQ(outlierTrimmedMean(2.0f, 10.0f, 0.0f, 4), (-2.0f / 3.0f) * 1.25f + 2.0f * (1.0f - 1.25f));
  // s = (3 + 1 - 4) / 2 * ... = 0: the plain mean.
  EXPECT_FLOAT_EQ(outlierTrimmedMean(2.0f, 3.0f, 1.0f, 5), 2.0f);
  // A zero spread counts as 1: s = (5 + 5 - 10) = 0.
  EXPECT_FLOAT_EQ(outlierTrimmedMean(5.0f, 5.0f, 5.0f, 4), 5.0f);
}

TEST(OrientationDecisionTest, CountersInsideTheirRangesRaiseThePrior) {
  const struct {
    std::int32_t count;
    double result;
  } cases[] = {{7, 0.8}, {5, 0.8}, {-7, 0.2}, {-5, 0.2}, {4, 0.4}, {8, 0.4}, {-8, 0.4}, {0, 0.4}};
  OrvOrderOrientationTables tables{};
  tables.R[1] = 0.8;
  for (const auto &c : cases) {
    OrvOrientationVotes votes{};
    votes.R[0][0] = c.count;
    EXPECT_DOUBLE_EQ(decideOrientation(votes, tables, 0.4), c.result) << c.count;
  }
}

TEST(OrientationDecisionTest, NoStepLowersTheProbabilityAndTheEarlierOfEqualsDecidesTheFlip) {
  OrvOrderOrientationTables tables{};
  tables.R[1] = 0.7;  // step 1, R(0, 0)
  tables.R[2] = 0.7;  // step 2, R(2, 0), equal: does not replace
  tables.R[3] = 0.6;  // step 3, R(3, 0), lower: does not replace
  OrvOrientationVotes votes{};
  votes.R[0][0] = -6;
  votes.R[2][0] = 9;
  votes.R[3][0] = 20;
  EXPECT_DOUBLE_EQ(decideOrientation(votes, tables, 0.5), 0.30000000000000004);
  tables.R[2] = 0.75;
  EXPECT_DOUBLE_EQ(decideOrientation(votes, tables, 0.5), 0.75);
}

TEST(OrientationDecisionTest, TheLastStepAnswersAtOnce) {
  OrvOrderOrientationTables tables{};
  tables.R[1] = 0.7;
  tables.UG[8] = 0.9;
  OrvOrientationVotes votes{};
  votes.R[0][0] = -6;  // flips at 0.7
  votes.UGa[0] = 23;
  EXPECT_DOUBLE_EQ(decideOrientation(votes, tables, 0.5), 0.9);
  votes.UGa[0] = -40;
  EXPECT_DOUBLE_EQ(decideOrientation(votes, tables, 0.5), 1.0 - 0.9);
  // Not above the probability reached: the flip of step 1 stands.
  tables.UG[8] = 0.65;
  EXPECT_DOUBLE_EQ(decideOrientation(votes, tables, 0.5), 1.0 - 0.7);
}

// Cells whose plane-1 blocks lie exactly on a ramp e = base + t x slope at
// the positions `position(cell, block)` give a misfit of 0.
template <class Position>
void onRamp(float base, float slope, Position &&position, std::int32_t sums[21][5]) {
  for (int c = 0; c < 21; ++c)
    for (int block = 0; block < 5; ++block)
      sums[c][block] = static_cast<std::int32_t>(4 * (base + static_cast<float>(position(c, block)) * slope));
}

TEST(OrientationMisfitTest, BottomPositionsStartAtTenForEveryDepth) {
  // Bottom depth 1: cells 16 to 20, base m1[20] = 100, slope (m1[16] -
  // 100) / 12 = 10. Blocks UL, UR, MID, LL, LR of the i-th cell (from
  // cell 16) at 10 - 3i, 8 - 3i, 9 - 3i, 10 - 3i, 8 - 3i lie on the ramp.
  float m1[21] = {};
  std::int32_t sums[21][5] = {};
  m1[20] = 100;
  m1[16] = 220;
  const int shift[5] = {10, 8, 9, 10, 8};
  onRamp(
      100, 10, [&](int c, int block) { return shift[block] - 3 * (c - 16); }, sums);
  EXPECT_FLOAT_EQ(orientationGradientMisfit(m1, sums, 1, false), 0.0f);
  // The same blocks measured from 3k + 10 = 13 miss the ramp by 30 each.
  onRamp(
      100, 10, [&](int c, int block) { return shift[block] + 3 - 3 * (c - 16); }, sums);
  EXPECT_GT(orientationGradientMisfit(m1, sums, 1, false), 1.0f);
  // Top depth 0: cells 0 to 3, base m1[0] = 50, slope (m1[3] - 50) / 9;
  // blocks at 3j - 1, 3j + 1, 3j, 3j - 1, 3j + 1.
  float top[21] = {};
  top[0] = 50;
  top[3] = 140;
  const int offset[5] = {-1, 1, 0, -1, 1};
  onRamp(
      50, 10, [&](int c, int block) { return 3 * c + offset[block]; }, sums);
  EXPECT_FLOAT_EQ(orientationGradientMisfit(top, sums, 0, true), 0.0f);
}

// Three 192 x 128 planes: rows above `split` take `top`, the rest `bottom`.
std::vector<std::int16_t> banded(int split, const std::int16_t top[3], const std::int16_t bottom[3]) {
  std::vector<std::int16_t> planes(3 * 192 * 128);
  for (int b = 0; b < 3; ++b)
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 192; ++x) planes[(b * 128 + y) * 192 + x] = y < split ? top[b] : bottom[b];
  return planes;
}

OrvOrderOrientationThresholds thresholds() {
  OrvOrderOrientationThresholds t{};
  t.rmwxt[0] = 100, t.rmwxt[1] = 150, t.rmwxt[2] = 200;
  t.gywxt[0] = 100, t.gywxt[1] = 150;
  t.bwxt = 100, t.biat = 20, t.gllim = 1800;
  t.smlt[0] = 8, t.smlt[1] = 12, t.smtd[0] = 10, t.smtd[1] = 20;
  t.uglt = 30, t.ugtd = 40;
  return t;
}

TEST(OrientationVotesTest, AUniformGreyGivesThePrior) {
  const std::int16_t grey[3] = {1000, 1000, 1000};
  const std::vector<std::int16_t> planes = banded(64, grey, grey);
  OrvOrientationVotes votes;
  countOrientationVotes(thresholds(), planes.data(), planes.data() + 192 * 128, planes.data() + 2 * 192 * 128, votes);
  const OrvOrientationVotes none{};
  EXPECT_EQ(std::memcmp(&votes, &none, sizeof votes), 0);
  EXPECT_DOUBLE_EQ(calcFrameOrientationProb(thresholds(), tablesOf(0.9), 0.37, planes.data(),
                                            planes.data() + 192 * 128, planes.data() + 2 * 192 * 128),
                   0.37);
}

TEST(OrientationVotesTest, ARedBandVotesInEveryStripAgainstItsSide) {
  const std::int16_t red[3] = {1500, 1000, 1000}, grey[3] = {1000, 1000, 1000};
  OrvOrderOrientationTables tables{};
  tables.R[3] = 0.8, tables.R[4] = 0.85, tables.R[7] = 0.7;
  const struct {
    bool redTop;
    std::int32_t vote;
    double result;
  } cases[] = {{true, -31, 1.0 - 0.85}, {false, 31, 0.85}};
  for (const auto &c : cases) {
    const std::vector<std::int16_t> planes = c.redTop ? banded(64, red, grey) : banded(64, grey, red);
    const std::int16_t *p0 = planes.data();
    OrvOrientationVotes votes;
    countOrientationVotes(thresholds(), p0, p0 + 192 * 128, p0 + 2 * 192 * 128, votes);
    for (int k = 0; k < 4; ++k)
      for (int m = 0; m < 3; ++m) EXPECT_EQ(votes.R[k][m], c.vote) << k << m;
    EXPECT_EQ(votes.G[0][0], 0);
    EXPECT_EQ(votes.UGa[0] + votes.UGb[0] + votes.SMa[0][0] + votes.SMb[0][0], 0);
    EXPECT_DOUBLE_EQ(calcFrameOrientationProb(thresholds(), tables, 0.5, p0, p0 + 192 * 128, p0 + 2 * 192 * 128),
                     c.result);
  }
}

}  // namespace orv_order_orientation_decision_test
