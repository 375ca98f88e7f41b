#include "IrisPupil.h"
#include "IrisTestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using IrisTestPictures::eyePicture;
using IrisTestPictures::filledPlane;
using IrisTestPictures::rimPlane;

// A uniform disk of radius 15 at 0-based (30, 30) on a 60 x 60 picture;
// every plane holds value inside the disk and 0 outside.
template <class T>
std::unique_ptr<JImage<T>> diskPicture(std::int32_t value) {
  std::unique_ptr<JImage<T>> image(JImage<T>::create("disk", 60, 60, 3, 4095));
  for (std::int32_t y = 0; y < 60; ++y)
    for (std::int32_t x = 0; x < 60; ++x)
      for (int p = 1; p <= 3; ++p)
        image->at(x + 1, y + 1, p) = static_cast<T>(std::hypot(x - 30, y - 30) <= 15 ? value : 0);
  return image;
}

// Direction plane of the whole picture backing the circle in every sector.
IemTPlane<std::int16_t> backing() { return rimPlane(60, 60, 30, 30, 15); }

TEST(MeasurePupilTest, GlintAboveAValleyIsLeftOut) {
  auto image = diskPicture<std::int16_t>(2000);
  // About 2 % of the disk's 709 pixels: a 4 x 4 glint at 4000 in green.
  for (int y = 27; y < 31; ++y)
    for (int x = 27; x < 31; ++x) image->at(x + 1, y + 1, 2) = 4000;
  IrisStats stats;
  Measure_Pupil(*image, Circle::From_Center(30, 30, 15), backing(), 0, 0, stats);
  EXPECT_EQ(stats.gPupil, 2000);
  EXPECT_EQ(stats.gIris, 2000);
  EXPECT_EQ(stats.rPupil, 2000);
  EXPECT_GT(stats.numPixels, 50);
}

TEST(MeasurePupilTest, EightBitPicturesKeepTheirBrightPixels) {
  auto image = diskPicture<std::uint8_t>(100);
  for (int y = 29; y < 31; ++y)
    for (int x = 29; x < 31; ++x) image->at(x + 1, y + 1, 2) = 255;
  IrisStats stats;
  Measure_Pupil(*image, Circle::From_Center(30, 30, 15), backing(), 0, 0, stats);
  EXPECT_GT(stats.gPupil, 100);  // the bright centre is counted
  EXPECT_EQ(stats.rPupil, 100);
}

TEST(MeasurePupilTest, AllGlintCollectsNothingWithoutNaN) {
  auto image = diskPicture<std::int16_t>(4050);
  IrisStats stats;
  stats.stdEye = 99;
  const float radius = Measure_Pupil(*image, Circle::From_Center(30, 30, 15), backing(), 0, 0, stats);
  EXPECT_EQ(stats.rPupil, 0);
  EXPECT_EQ(stats.gIris, 0);
  EXPECT_EQ(stats.stdEye, 0.0);
  EXPECT_EQ(stats.stdOrig, 0.0);
  EXPECT_FALSE(std::isnan(radius));
  EXPECT_FLOAT_EQ(radius, 15.0f * 0.02f * 32.5f);  // the start split
}

TEST(MeasurePupilTest, UniformDiskHasNoNegativeSpread) {
  auto image = diskPicture<std::int16_t>(1234);
  IrisStats stats;
  const float radius = Measure_Pupil(*image, Circle::From_Center(30, 30, 15), backing(), 0, 0, stats);
  EXPECT_EQ(stats.stdOrig, 0.0);
  EXPECT_EQ(stats.stdEye, 0.0);
  EXPECT_FALSE(std::isnan(radius));
  EXPECT_GE(radius, 15.0f * 0.02f * 8.5f);
}

// Without edges backing the circle only the centre (within 0.2 R) counts.
TEST(MeasurePupilTest, UnbackedSectorsContributeOnlyTheCentre) {
  auto image = diskPicture<std::int16_t>(500);
  for (std::int32_t y = 0; y < 60; ++y)
    for (std::int32_t x = 0; x < 60; ++x)
      if (std::hypot(x - 30, y - 30) > 4) image->at(x + 1, y + 1, 1) = 900;
  IrisStats stats;
  Measure_Pupil(*image, Circle::From_Center(30, 30, 15), filledPlane(60, 60, -1), 0, 0, stats);
  EXPECT_EQ(stats.numPixels, 0);
  EXPECT_EQ(stats.rPupil, 500);
  EXPECT_LE(stats.rIris, 500);
}

// Large rings: the inner rings' sums of squares pass 32 bits (some 2000
// pixels of 3900^2 each) and stay exact.
TEST(MeasurePupilTest, FullScaleSixteenBitRingsDoNotOverflow) {
  std::unique_ptr<JImage<std::int16_t>> image(JImage<std::int16_t>::create("big", 400, 400, 3, 32767));
  for (std::int32_t y = 0; y < 400; ++y)
    for (std::int32_t x = 0; x < 400; ++x)
      for (int p = 1; p <= 3; ++p) image->at(x + 1, y + 1, p) = std::hypot(x - 200, y - 200) < 90 ? 3900 : 300;
  IrisStats stats;
  Measure_Pupil(*image, Circle::From_Center(200, 200, 180), rimPlane(400, 400, 200, 200, 180), 0, 0, stats);
  EXPECT_EQ(stats.rPupil, 3900);
  EXPECT_EQ(stats.rIris, 300);
  EXPECT_EQ(stats.stdEye, 0.0);
}

TEST(MeasurePupilTest, SyntheticEyeSplitsAtThePupil) {
  const auto image = eyePicture<std::uint8_t>(80, 80, 40, 40, 6, 15);
  IrisStats stats;
  // Direction plane of a window starting at picture (20, 20).
  const float radius = Measure_Pupil(*image, Circle::From_Center(40, 40, 15), rimPlane(40, 40, 20, 20, 15), 20, 20,
                                     stats);
  EXPECT_NEAR(radius, 6.0, 1.5);
  EXPECT_LT(stats.rPupil, 50);
  EXPECT_NEAR(stats.rIris, 90, 12);
  EXPECT_NEAR(stats.gIris, 110, 12);
  EXPECT_GT(stats.stdOrig, stats.stdEye);
}

}  // namespace
