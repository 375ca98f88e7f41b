/*
 * Checks the fit of an eye pair from its parts up to the whole: first the search window and the
 * angle weights for given eye positions, then Detect_Iris_Pair on painted pictures whose radii and
 * centres are known. The pictures are painted with 0-based centres, but the detector takes 1-based
 * ones and reports circles in 0-based coordinates again, so the arguments are one higher than the
 * expected centres. The last tests cover the ways out without a fit and an eye close to the
 * border.
 */
#include "IrisPairFit.h"
#include "IrisTestPictures.h"
#include "RE_Parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using IrisTestPictures::addEye;
using IrisTestPictures::eyePicture;

TEST(IrisSearchWindowTest, HundredPixelExample) {
  RE_Parameters parameters;
  HPoint lo, hi;
  // The eye to search comes first, its partner second. The window reaches 55 pixels away from the
  // partner (200 - 55 = 145), 35 towards it (235) and 20 up and down.
  Iris_Search_Window(lo, hi, parameters, HPoint(200, 100, 1), HPoint(300, 100, 1));
  EXPECT_FLOAT_EQ(lo.x, 145);
  EXPECT_FLOAT_EQ(hi.x, 235);
  EXPECT_FLOAT_EQ(lo.y, 80);
  EXPECT_FLOAT_EQ(hi.y, 120);
  EXPECT_FLOAT_EQ(lo.w, 1);
  // This setting cuts both horizontal reaches to 20 pixels, so the window becomes symmetric about
  // the eye.
  parameters.Iris_preventOvergrow = 1;
  Iris_Search_Window(lo, hi, parameters, HPoint(200, 100, 1), HPoint(300, 100, 1));
  EXPECT_FLOAT_EQ(lo.x, 180);
  EXPECT_FLOAT_EQ(hi.x, 220);
  // Seen from the right eye the window mirrors.
  parameters.Iris_preventOvergrow = 0;
  Iris_Search_Window(lo, hi, parameters, HPoint(300, 100, 1), HPoint(200, 100, 1));
  EXPECT_FLOAT_EQ(lo.x, 265);
  EXPECT_FLOAT_EQ(hi.x, 355);
}

// The index is 100 * (atan2(dx, -dy) + pi), cut to an integer. Right gives 100 * 4.712 = 471, left
// 157 and up 314. Straight down sits on the seam of the angle range, so both ends, 0 and 628,
// stand for it and must carry the same weight.
TEST(IrisAngleWeightsTest, AlongTheAxis100AcrossIt13) {
  IrisAngleTable table;
  Iris_Angle_Weights(table, HPoint(0, 0, 1), HPoint(100, 0, 1));
  EXPECT_EQ(table[471], 100.0f);  // outward to the right
  EXPECT_EQ(table[157], 100.0f);  // outward to the left
  EXPECT_EQ(table[314], 13.0f);   // upwards
  EXPECT_EQ(table[0], 13.0f);
  EXPECT_EQ(table[628], 13.0f);
  // A vertical eye axis turns the table by a quarter.
  Iris_Angle_Weights(table, HPoint(0, 0, 1), HPoint(0, 100, 1));
  EXPECT_EQ(table[314], 100.0f);
  EXPECT_EQ(table[471], 13.0f);
}

// Two eyes on one row 110 pixels apart (0-based (74, 59) and (184, 59)):
// radii rSmall 8, rLarge 17.
std::unique_ptr<JImage<std::uint8_t>> eyePair(double iris1, double pupil1, double iris2, double pupil2) {
  auto image = eyePicture<std::uint8_t>(260, 120, 74, 59, pupil1, iris1);
  addEye(*image, 184, 59, pupil2, iris2);
  return image;
}

TEST(DetectIrisPairTest, FitsIrisAndPupilOfASyntheticEye) {
  RE_Parameters parameters;
  parameters.Iris_mode = 1;
  const auto image = eyePair(15, 6, 15, 6);
  IrisPair pair;
  // A start value the detector does not return here shows that found is really written.
  std::int32_t found = -5;
  Detect_Iris_Pair(*image, parameters, 75, 60, 185, 60, pair, found);
  ASSERT_EQ(found, 1);
  EXPECT_FLOAT_EQ(pair.eyeDistance, 110.0f);
  EXPECT_FLOAT_EQ(pair.centerDistance, 110.0f);
  for (const IrisStats *eye : {&pair.eye1, &pair.eye2}) {
    EXPECT_NEAR(eye->iris.Radius(), 15.0, 1.5);
    EXPECT_NEAR(eye->pupil.Radius(), 6.0, 1.5);
    EXPECT_GT(eye->score, 0);
    EXPECT_GT(eye->numPixels, 0);
    // Holds because the painted pupil is darker in red (25) than the iris (90); a red flash pupil
    // would turn it round.
    EXPECT_LT(eye->rPupil, eye->rIris);
  }
  EXPECT_NEAR(pair.eye1.iris.Center_X(), 74, 1.0);
  EXPECT_NEAR(pair.eye1.iris.Center_Y(), 59, 1.0);
  EXPECT_NEAR(pair.eye2.iris.Center_X(), 184, 1.0);
  // Exact equality is meant: the pupil circle takes over the iris centre and differs in radius
  // alone.
  EXPECT_EQ(pair.eye1.pupil.Center_X(), pair.eye1.iris.Center_X());
  // The detector leaves the index on the second eye, which it handles last.
  EXPECT_EQ(pair.currentEye, 1u);
  // An unclassified pair has -1 here.
  EXPECT_GE(pair.pairProb, 0.0);  // classified
}

TEST(DetectIrisPairTest, FirstEyeGoesIntoTheFirstRecordWhateverItsPlace) {
  RE_Parameters parameters;
  parameters.Iris_mode = 1;
  const auto image = eyePair(15, 6, 12, 5);
  IrisPair pair;
  std::int32_t found = 0;
  // The right-hand eye is passed first, so eye1 must get the iris of radius 12 at x 184.
  Detect_Iris_Pair(*image, parameters, 185, 60, 75, 60, pair, found);
  ASSERT_EQ(found, 1);
  EXPECT_NEAR(pair.eye1.iris.Center_X(), 184, 1.0);
  EXPECT_NEAR(pair.eye1.iris.Radius(), 12.0, 1.5);
  EXPECT_NEAR(pair.eye2.iris.Radius(), 15.0, 1.5);
}

TEST(DetectIrisPairTest, SixteenBitPictureFitsAlike) {
  RE_Parameters parameters;
  parameters.Iris_mode = 1;
  parameters.Iris_dataRange = 4095;
  // Scale 16 lifts the colours to a maximum of 255 * 16 = 4080, just inside the data range of 4095
  // set above.
  auto image = eyePicture<std::int16_t>(260, 120, 74, 59, 6, 15, 16);
  addEye(*image, 184, 59, 6, 15, 16);
  IrisPair pair;
  std::int32_t found = 0;
  Detect_Iris_Pair(*image, parameters, 75, 60, 185, 60, pair, found);
  ASSERT_EQ(found, 1);
  EXPECT_NEAR(pair.eye1.iris.Radius(), 15.0, 1.5);
  EXPECT_NEAR(pair.eye2.pupil.Radius(), 6.0, 1.5);
}

TEST(DetectIrisPairTest, ModeOffResetsThePairAndLeavesFound) {
  RE_Parameters parameters;
  const auto image = eyePair(15, 6, 15, 6);
  IrisPair pair;
  // Stale values, planted so that the reset can be seen.
  pair.trimClass1 = 11;
  pair.pairProb = 0.5;
  std::int32_t found = 42;
  Detect_Iris_Pair(*image, parameters, 75, 60, 185, 60, pair, found);
  EXPECT_EQ(found, 42);
  EXPECT_EQ(pair.trimClass1, 0);
  EXPECT_EQ(pair.pairProb, -1.0);
}

TEST(DetectIrisPairTest, MinimumDistanceIsInclusive) {
  RE_Parameters parameters;
  parameters.Iris_mode = 1;
  parameters.Iris_minIDD = 110;
  parameters.Iris_trimPupilProb = 0.7;
  const auto image = eyePair(15, 6, 15, 6);
  IrisPair pair;
  std::int32_t found = 0;
  Detect_Iris_Pair(*image, parameters, 75, 60, 185, 60, pair, found);
  EXPECT_EQ(found, 1);
  parameters.Iris_minIDD = 111;
  // The pair still holds the successful fit of the first call, so the zeros below prove a reset.
  // centerDistance is known before the distance test; eyeDistance is filled in after it has
  // passed.
  Detect_Iris_Pair(*image, parameters, 75, 60, 185, 60, pair, found);
  EXPECT_EQ(found, 0);
  EXPECT_FLOAT_EQ(pair.centerDistance, 110.0f);
  EXPECT_EQ(pair.eyeDistance, 0.0);
  EXPECT_EQ(pair.pairHigh, 0.7);  // thresholds are copied before the test
  EXPECT_EQ(pair.eye1.score, 0);
}

// Eyes at the picture's border: the windows are clipped, the fit still
// lands on the eye in picture coordinates.
TEST(DetectIrisPairTest, EyeNearTheLeftBorder) {
  // The eye has just 20 pixels to its left, far fewer than the window wants on the outer side.
  RE_Parameters parameters;
  parameters.Iris_mode = 1;
  auto image = eyePicture<std::uint8_t>(150, 120, 20, 59, 6, 15);
  addEye(*image, 130, 59, 6, 15);
  IrisPair pair;
  std::int32_t found = 0;
  Detect_Iris_Pair(*image, parameters, 21, 60, 131, 60, pair, found);
  ASSERT_EQ(found, 1);
  EXPECT_NEAR(pair.eye1.iris.Center_X(), 20, 1.0);
  EXPECT_NEAR(pair.eye1.iris.Radius(), 15.0, 1.5);
}

}  // namespace
