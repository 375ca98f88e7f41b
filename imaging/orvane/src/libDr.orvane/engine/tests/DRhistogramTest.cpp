/*
 * Checks the histogram searches, the profile smoothing and the fuzzy trapezoid on small hand-made
 * arrays, then the blemish threshold built for a whole redness picture. The searches share one
 * in-out position, which is the start bin going in and the found bin or -1 coming out, so a single
 * parameterised test runs them from a table. The threshold tests paint squares into a
 * RednessPicture, which owns the samples, the skin plane and two work planes, and run
 * DRblemishThreshold on it with a settings record that also receives the result.
 */
#include "DRblemishThreshold.h"
#include "DRhistogram.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

struct SearchCase {
  const char* name;
  std::vector<int32_t> counts;
  int32_t (*search)(const int32_t*, int32_t, int32_t*);
  int32_t from;
  int32_t expected;
};

class DRhistogramSearchTest : public ::testing::TestWithParam<SearchCase> {};

// Finding nothing is not an error: the status is 0 in every case of the table, even where the
// position comes back as -1.
TEST_P(DRhistogramSearchTest, FindsTheBin) {
  const SearchCase& c = GetParam();
  int32_t position = c.from;
  ASSERT_EQ(c.search(c.counts.data(), static_cast<int32_t>(c.counts.size()), &position), 0);
  EXPECT_EQ(position, c.expected);
}

// For peakAfterDip the search starts at bin 1, climbs 3, 4, 4, 6 and stops at bin 4 because 2
// follows. A peak needs that later fall, so {1, 2, 3} gives -1. valleyIgnoresEmptyBins sees only
// 4, 6, 2, 1, 3 from bin 1 on: it passes the peak 6 and stops at the 1 in bin 6, not at an empty
// bin.
INSTANTIATE_TEST_SUITE_P(
    Cases, DRhistogramSearchTest,
    ::testing::Values(SearchCase{"peakAfterDip", {5, 3, 4, 4, 6, 2}, DRhistogramNextPeak, 1, 4},
                      SearchCase{"valleyOnPlateau", {1, 3, 2, 2, 5}, DRhistogramNextValley, 1, 2},
                      SearchCase{"peakRunsOffEnd", {1, 2, 3}, DRhistogramNextPeak, 0, -1},
                      SearchCase{"prevPeak", {2, 6, 4, 3, 5}, DRhistogramPrevPeak, 3, 1},
                      SearchCase{"prevValley", {1, 4, 2, 6, 7}, DRhistogramPrevValley, 3, 2},
                      SearchCase{"outOfRange", {1, 2}, DRhistogramNextPeak, 5, -1},
                      SearchCase{"valleyIgnoresEmptyBins", {0, 4, 0, 6, 2, 0, 1, 3}, DRhistogramValleyAfterPeak,
                                 1, 6},
                      SearchCase{"noValleyAfterFall", {5, 4, 3}, DRhistogramValleyAfterPeak, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DRhistogramTest, ArgMaxPercentPointAndLevels) {
  const std::vector<int32_t> h{3, 7, 7, 2};
  int32_t out = -9;
  // Bounds of -1 and -1 take in the whole histogram, and of the two equal maxima the lower bin
  // wins.
  EXPECT_EQ(DRhistogramArgMax(h.data(), 4, -1, -1, &out), 0);
  EXPECT_EQ(out, 1);
  // A lower bound above the upper one is refused.
  EXPECT_EQ(DRhistogramArgMax(h.data(), 4, 2, 1, &out), -5);
  const std::vector<int32_t> flat{1, 1, 1, 1};
  // Half of the 4 counts is 2, reached when bins 0 and 1 are added up.
  EXPECT_EQ(DRhistogramPercentPoint(flat.data(), 4, -1, 50, &out), 0);
  EXPECT_EQ(out, 1);
  // A bin past the end is taken as the last one, so the count is the total.
  EXPECT_EQ(DRhistogramCountTo(flat.data(), 4, 9, &out), 0);
  EXPECT_EQ(out, 4);
  int32_t p = 0;
  DRhistogramNextAbove(h.data(), 4, 5, &p);
  EXPECT_EQ(p, 1);
  // The start bin is tested too: h[3] = 2 is already below 5, so the position stays where it is.
  p = 3;
  DRhistogramBackBelow(h.data(), 4, 5, &p);
  EXPECT_EQ(p, 3);
  p = 1;
  DRhistogramNextBelow(h.data(), 4, 3, &p);
  EXPECT_EQ(p, 3);
}

TEST(DRhistogramTest, ProfileSmoothUsesPartialWindowsAtTheEnds) {
  const std::vector<int32_t> profile{0, 10, 20, 30, 40};
  std::vector<int32_t> out(5);
  ASSERT_EQ(DRprofileSmooth(profile.data(), 5, 3, out.data()), 0);
  // (0+10+1)/2, (0+10+20+1)/3, (10+20+30+1)/3, (20+30+40+1)/3, (30+40+1)/2
  EXPECT_EQ(out, (std::vector<int32_t>{5, 10, 20, 30, 35}));
}

TEST(DRhistogramTest, TrapezoidCorners) {
  // The rising edge runs from 50 to 96, so 73 gives 23 / 46 = 0.5. The top still holds at 160, and
  // 205 is already back at 0.
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(50, 50, 96, 160, 205), 0.0);
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(73, 50, 96, 160, 205), 0.5);
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(160, 50, 96, 160, 205), 1.0);
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(205, 50, 96, 160, 205), 0.0);
}

// A 40 x 40 redness picture, all skin at redness `base` until painted.
struct RednessPicture {
  int32_t w = 40, h = 40;
  std::vector<int16_t> values;
  std::vector<uint64_t> skinBlock, w1Block, w2Block;
  DRbitPlane *skin, *w1, *w2;
  explicit RednessPicture(int16_t base) : values(40 * 40, base) {
    // The storage is made of 64-bit words to give the plane header its alignment, and the + 1
    // covers a size that is no multiple of 8. The plane pointers lead into this object's own
    // vectors, so a picture is used in place and not copied.
    const int32_t words = DRplaneBufferSize(w, h) / 8 + 1;
    skinBlock.resize(words);
    w1Block.resize(words);
    w2Block.resize(words);
    skin = reinterpret_cast<DRbitPlane*>(skinBlock.data());
    w1 = reinterpret_cast<DRbitPlane*>(w1Block.data());
    w2 = reinterpret_cast<DRbitPlane*>(w2Block.data());
    DRplaneCreate(skin, w, h, 1, 1);
    DRplaneCreate(w1, w, h, 0, 1);
    DRplaneCreate(w2, w, h, 0, 1);
  }
  // A square; with `other` >= 0 its pixels alternate with that value.
  void paint(int32_t x0, int32_t y0, int32_t side, int16_t value, int16_t other = -1) {
    // With two values the square becomes a checkerboard: pixels with x + y odd take `other`. A 5 x
    // 5 square starting at (18, 18) gets 13 pixels of `value` and 12 of `other`.
    for (int32_t y = y0; y < y0 + side; ++y)
      for (int32_t x = x0; x < x0 + side; ++x) values[y * w + x] = (other >= 0 && (x + y) % 2) ? other : value;
  }
  // DRplaneFillRect takes inclusive corners, hence the - 1.
  void unskin(int32_t x0, int32_t y0, int32_t side) { DRplaneFillRect(skin, x0, y0, x0 + side - 1, y0 + side - 1, 0); }
  int32_t threshold(DRblemishSettings& s, int32_t* upper) {
    int32_t g = -1;
    EXPECT_EQ(DRblemishThreshold(&s, values.data(), skin, w1, w2, w, h, &g, upper), 0);
    return g;
  }
};

TEST(DRblemishThresholdTest, SmallSpotsGetAThresholdAtTheValleyBelowThem) {
  RednessPicture picture(40);
  picture.paint(18, 18, 5, 200, 150);
  DRblemishSettings s;
  BlemishGetParameterSet(&s);
  int32_t upper = 0;
  const int32_t g = picture.threshold(s, &upper);
  // Three bins are filled: 1575 pixels at 40, 12 at 150 and 13 at 200. Going by these alone, 150
  // is the low point between the background and the spot.
  EXPECT_EQ(g, 150);
  EXPECT_EQ(upper, 202);  // min(150 + 64, (150 + 255) / 2)
  // The settings record receives the same pair as the two outputs.
  EXPECT_EQ(s.lowBlemThreshold, g);
  EXPECT_EQ(s.highBlemThreshold, upper);
}

TEST(DRblemishThresholdTest, ASinglePeakStillGetsAThreshold) {
  RednessPicture picture(40);
  // Only two bins are filled, 1591 pixels at 40 and 9 at 120. The counts do not rise again after
  // the background, so there is no valley to find, and the spot's own bin serves as threshold.
  picture.paint(18, 18, 3, 120);
  DRblemishSettings s;
  BlemishGetParameterSet(&s);
  int32_t upper = 0;
  EXPECT_EQ(picture.threshold(s, &upper), 120);
}

TEST(DRblemishThresholdTest, AWideRedAreaThatSurvivesErosionGetsNoThreshold) {
  RednessPicture picture(40);
  picture.paint(4, 4, 5, 200, 150);
  // The 14 x 14 square is far larger than the spot and is taken out of the skin afterwards. With
  // it in the picture both outputs become kDRnoBlemishThreshold, though the spot has the same
  // values as the one that gets 150 elsewhere.
  picture.paint(20, 20, 14, 250);
  picture.unskin(20, 20, 14);
  DRblemishSettings s;
  BlemishGetParameterSet(&s);
  int32_t upper = 0;
  EXPECT_EQ(picture.threshold(s, &upper), kDRnoBlemishThreshold);
  EXPECT_EQ(upper, kDRnoBlemishThreshold);
}

TEST(DRblemishThresholdTest, SensitivityMovesTheThresholdToNonEmptyBins) {
  RednessPicture picture(40);
  picture.paint(18, 18, 5, 200, 150);
  DRblemishSettings s;
  BlemishGetParameterSet(&s);
  int32_t upper = 0;
  s.aggression = 0;
  // 254 and every bin up to it from 201 are empty: the bounded nearest
  // search lands on the spot's bin below.
  EXPECT_EQ(picture.threshold(s, &upper), 200);
  s.aggression = 100;
  // At the other end of the setting the threshold falls to the background's own bin.
  EXPECT_EQ(picture.threshold(s, &upper), 40);
}

TEST(DRblemishThresholdTest, WeightsRampBetweenThresholdAndUpperValue) {
  RednessPicture picture(0);
  // The first six pixels are 100, 110, 120, 130, 140 and 150, and everything else is 0.
  for (int32_t x = 0; x < 6; ++x) picture.values[x] = static_cast<int16_t>(100 + 10 * x);
  std::vector<int16_t> weights(40 * 40, -1);
  int32_t count = 0;
  ASSERT_EQ(DRweightMap(picture.values.data(), picture.skin, 40, 40, 255, 110, 140, weights.data(), &count), 0);
  EXPECT_EQ(weights[0], 0);
  // The lower threshold itself still weighs nothing; the ramp starts above 110.
  EXPECT_EQ(weights[1], 0);
  EXPECT_EQ(weights[2], 85);   // trunc(10 * 255 / 30 + 0.5)
  EXPECT_EQ(weights[3], 170);
  EXPECT_EQ(weights[4], 255);
  // The count takes pixels with a weight above 0: those of 120, 130, 140 and 150.
  EXPECT_EQ(count, 4);
  // The mask follows the weights: pixel 2 with weight 85 is set, pixel 1 with weight 0 is not.
  ASSERT_EQ(DRmaskFromWeights(weights.data(), picture.skin, picture.w1), 0);
  int32_t bit = 0;
  DRplaneGetBit(picture.w1, 2, 0, &bit);
  EXPECT_EQ(bit, 1);
  DRplaneGetBit(picture.w1, 1, 0, &bit);
  EXPECT_EQ(bit, 0);
}

} // namespace
