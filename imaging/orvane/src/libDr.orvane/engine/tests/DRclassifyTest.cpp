/*
 * Checks the classifiers that turn three-band 16-bit pictures into marks. Small pictures of
 * constant bands get a few changed samples, and the tests compare thresholds, single pixels and
 * counts with values set by hand. Most of the cases sit exactly on a limit, because the
 * classifiers differ in whether a sample equal to its limit counts.
 */
#include "DRclassify.h"
#include "DRstatus.h"
#include "DRtestPlane.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The bands lie one after another, w * h samples each, so band b of pixel i is at b * w * h + i.
std::vector<int16_t> image(int32_t w, int32_t h, int16_t v0, int16_t v1, int16_t v2) {
  std::vector<int16_t> img(3 * w * h);
  std::fill(img.begin(), img.begin() + w * h, v0);
  std::fill(img.begin() + w * h, img.begin() + 2 * w * h, v1);
  std::fill(img.begin() + 2 * w * h, img.end(), v2);
  return img;
}

TEST(DRclassify, ThresholdsAroundTheMiddle) {
  std::vector<int16_t> flat = image(4, 4, 128, 128, 128);
  DRbandLimits limits{};
  ASSERT_EQ(DRsigmaThresholds(flat.data(), 4, 4, nullptr, 255, 3, 3, 3, 1, &limits), 0);
  EXPECT_EQ(limits.middle[0], 128);
  // A flat picture has no spread, yet the light threshold sits one above the middle and the dark
  // one (flag 0) one below, so a flat picture marks nothing.
  EXPECT_EQ(limits.threshold[0], 129);
  ASSERT_EQ(DRsigmaThresholds(flat.data(), 4, 4, nullptr, 255, 3, 3, 3, 0, &limits), 0);
  EXPECT_EQ(limits.threshold[2], 127);
  std::vector<int16_t> spread = flat;
  // Half of each band drops to 0. The two thresholds that follow, 155 and 101, lie 27 either side
  // of 128.
  for (int i = 0; i < 48; i += 2) spread[i] = 0;
  ASSERT_EQ(DRsigmaThresholds(spread.data(), 4, 4, nullptr, 255, 10, 10, 10, 1, &limits), 0);
  EXPECT_EQ(limits.threshold[0], 155);
  ASSERT_EQ(DRsigmaThresholds(spread.data(), 4, 4, nullptr, 255, 10, 10, 10, 0, &limits), 0);
  EXPECT_EQ(limits.threshold[0], 101);
  // The last two numbers are width and height: 2 + 3 is past the 4-pixel edge.
  const DRclassRect outside{2, 2, 3, 3};
  EXPECT_EQ(DRsigmaThresholds(flat.data(), 4, 4, &outside, 255, 1, 1, 1, 1, &limits), kDRbadArgument);
  double sd = 0;
  const double values[4] = {1, 3, 1, 3};
  DRstdDev(values, 4, &sd);
  // The divisor is the full count of 4; dividing by 3 would give about 1.15.
  EXPECT_DOUBLE_EQ(sd, 1.0);
}

TEST(DRclassify, DarkLightAndRanges) {
  std::vector<int16_t> img = image(3, 2, 128, 128, 128);
  img[0] = 100;          // band 0 dark at (0, 0)
  img[1] = 127;          // exactly at the threshold: not dark
  img[6 + 2] = 200;      // band 1 light at (2, 0)
  const DRbandLimits dark{{128, 128, 128}, {127, 127, 127}};
  DRtestPlane plane(3, 2);
  ASSERT_EQ(DRclassifyDark(img.data(), 3, 2, nullptr, &dark, plane.p), 0);
  EXPECT_EQ(plane.get(0, 0), 1);
  EXPECT_EQ(plane.get(1, 0), 0);
  EXPECT_EQ(plane.count(), 1);
  const DRbandLimits light{{128, 128, 128}, {129, 129, 129}};
  DRtestPlane lit(2, 1);
  // Left 1, top 0, two wide and one high; the plane has the rectangle's size, not the picture's.
  const DRclassRect rect{1, 0, 2, 1};
  ASSERT_EQ(DRclassifyLight(img.data(), 3, 2, &rect, &light, lit.p), 0);
  EXPECT_EQ(lit.get(1, 0), 1);  // the rectangle's (2, 0) lands on (1, 0)
  EXPECT_EQ(lit.count(), 1);
  const DRbandLimits range{{100, 0, 0}, {127, 255, 255}};
  DRtestPlane in(3, 2);
  DRclassifyInRange(img.data(), 3, 2, &range, in.p);
  // Both ends of a range count, so 100 and 127 in band 0 are both taken.
  EXPECT_EQ(in.count(), 2);
  const int16_t bounds[3] = {300, 200, 300};
  DRtestPlane above(3, 2);
  DRclassifyAnyAbove(img.data(), 3, 2, bounds, above.p);
  // The one hit is the sample of 200 against a bound of 200, so reaching the bound is enough, and
  // one band suffices.
  EXPECT_EQ(above.count(), 1);
}

TEST(DRclassify, LocalContrast) {
  const int32_t w = 5, h = 5, n = w * h;
  std::vector<int16_t> img = image(w, h, 100, 100, 100);
  std::vector<int16_t> marks(n, 0);
  // A dark ratio of 100 marks a centre that equals its window mean.
  ASSERT_EQ(DRlocalContrastDetect(img.data(), w, h, 7, 1, 100, 0, 100, -1, 3, marks.data()), 0);
  EXPECT_EQ(marks[12], 7);
  EXPECT_EQ(marks[0], 0);  // edge band not examined
  // Marks are cleared so that a 1 can only come from the second run, which writes 1 where the
  // first wrote 7.
  std::fill(marks.begin(), marks.end(), 0);
  for (int b = 0; b < 3; ++b) img[b * n + 12] = 250;
  ASSERT_EQ(DRlocalContrastDetect(img.data(), w, h, 1, 2, 0, 200, -1, 150, 3, marks.data()), 0);
  EXPECT_EQ(marks[12], 1);
  // Index 6 is (1, 1), a neighbour of the bright centre at (2, 2).
  EXPECT_EQ(marks[6], 0);
  EXPECT_EQ(DRlocalContrastDetect(img.data(), w, h, 1, 3, 0, 0, -1, -1, 7, marks.data()), kDRbadArgument);
}

} // namespace
