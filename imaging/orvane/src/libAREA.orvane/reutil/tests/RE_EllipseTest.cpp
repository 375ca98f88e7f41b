#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RE_Ellipse.h"

namespace RE_EllipseTest_file {

std::unique_ptr<JImage8> blank(std::int32_t w, std::int32_t h) {
  std::unique_ptr<JImage8> image(JImage8::create("blob", w, h, 1, 255));
  image->zeroSamples();
  return image;
}

// Label 7 on the pixels of a filled ellipse about (cx, cy) with half-axes a
// along the angle (degrees, towards the rows) and b across it.
std::unique_ptr<JImage8> rotatedBlob(double cx, double cy, double a, double b, double degrees) {
  auto image = blank(80, 70);
  const double t = degrees * std::acos(-1.0) / 180.0;
  for (std::int32_t y = 1; y <= image->height; ++y)
    for (std::int32_t x = 1; x <= image->width; ++x) {
      const double u = (x - cx) * std::cos(t) + (y - cy) * std::sin(t);
      const double v = -(x - cx) * std::sin(t) + (y - cy) * std::cos(t);
      if (u * u / (a * a) + v * v / (b * b) <= 1.0) image->at(x, y) = 7;
    }
  return image;
}

TEST(RE_EllipseTest, RegionEllipseOfARotatedBlobFindsItsAxesAngleAndCentre) {
  for (double degrees : {30.0, -50.0, 0.0, 90.0}) {
    SCOPED_TRACE(degrees);
    auto image = rotatedBlob(40.5, 35, 24, 9, degrees);
    image->at(1, 1) = 3;  // another label does not count
    RE_RegionEllipse e;
    const std::int32_t n = Region_Ellipse(*image, 7, e);
    EXPECT_NEAR(n, std::acos(-1.0) * 24 * 9, 12);
    EXPECT_NEAR(e.meanX, 40.5, 1e-9);
    EXPECT_NEAR(e.meanY, 35, 1e-9);
    // A filled ellipse has variance a^2 / 4 along its axis: the axes come
    // out as the full lengths 2a and 2b.
    EXPECT_NEAR(e.major, 48, 0.5);
    EXPECT_NEAR(e.minor, 18, 0.5);
    const double angle = degrees == 90.0 ? std::fabs(e.angle) : e.angle;
    EXPECT_NEAR(angle, degrees, 0.5);
  }
}

TEST(RE_EllipseTest, RegionEllipseMomentsOfASmallRegionExactly) {
  auto image = blank(4, 3);
  // Pixels (1,1), (2,2), (3,3): a diagonal down to the right.
  for (std::int32_t i = 1; i <= 3; ++i) image->at(i, i) = 2;
  RE_RegionEllipse e;
  ASSERT_EQ(Region_Ellipse(*image, 2, e), 3);
  EXPECT_DOUBLE_EQ(e.meanX, 2);
  EXPECT_DOUBLE_EQ(e.meanY, 2);
  EXPECT_NEAR(e.rowVariance, 2.0 / 3, 1e-12);
  EXPECT_NEAR(e.columnVariance, 2.0 / 3, 1e-12);
  EXPECT_NEAR(e.covariance, 2.0 / 3, 1e-12);
  EXPECT_NEAR(e.angle, 45, 1e-9);
  EXPECT_NEAR(e.major, 2 * std::sqrt(2.0) * std::sqrt(8.0 / 3), 1e-9);
  EXPECT_EQ(e.minor, 0);
}

TEST(RE_EllipseTest, EmptyRegionAndRoundRegionGiveNumbersNotNaN) {
  auto image = blank(5, 5);
  RE_RegionEllipse e;
  e.major = 99;
  EXPECT_EQ(Region_Ellipse(*image, 9, e), 0);
  EXPECT_EQ(e.major, 0);
  EXPECT_EQ(e.meanX, 0);
  EXPECT_EQ(e.angle, 0);
  image->at(3, 3) = 9;
  EXPECT_EQ(Region_Ellipse(*image, 9, e), 1);
  EXPECT_EQ(e.angle, 0);
  EXPECT_EQ(e.major, 0);
  EXPECT_DOUBLE_EQ(e.meanX, 3);
  // A plus sign: equal variances, no covariance.
  image->at(2, 3) = image->at(4, 3) = image->at(3, 2) = image->at(3, 4) = 9;
  EXPECT_EQ(Region_Ellipse(*image, 9, e), 5);
  EXPECT_EQ(e.angle, 0);
  EXPECT_DOUBLE_EQ(e.major, e.minor);
}

TEST(RE_EllipseTest, FillEllipseRewritesThePlaneAndCountsTheInside) {
  auto image = blank(9, 7);
  image->fill(200);
  // p = q = 1, k = 0: a disc of radius 2 sqrt(g) about (5, 4).
  EXPECT_EQ(Fill_Ellipse(*image, 5, 5, 4, 1, 1, 0, 1), 13);
  for (std::int32_t y = 1; y <= 7; ++y)
    for (std::int32_t x = 1; x <= 9; ++x) {
      const double d2 = (x - 5) * (x - 5) + (y - 4) * (y - 4);
      EXPECT_EQ(image->at(x, y), d2 <= 4 ? 5 : 0) << x << "," << y;
    }
  // p weighs the columns: p = 4 halves the width; g = 1/4 halves both.
  EXPECT_EQ(Fill_Ellipse(*image, 5, 5, 4, 4, 1, 0, 0.25), 7);
  EXPECT_EQ(image->at(5, 2), 5);
  EXPECT_EQ(image->at(6, 4), 5);
  EXPECT_EQ(image->at(7, 4), 0);
}

TEST(RE_EllipseTest, FillFromARegionsMomentsRedrawsTheRegionAndScoresItHigh) {
  auto image = rotatedBlob(40, 35, 20, 8, 30);
  RE_RegionEllipse e;
  const std::int32_t n = Region_Ellipse(*image, 7, e);
  const double p = e.rowVariance, q = e.columnVariance, k = e.covariance;
  EXPECT_GT(Ellipse_Fit_Score(*image, 7, e.meanX, e.meanY, p, q, k), 0.97);
  // Off centre the score falls.
  EXPECT_LT(Ellipse_Fit_Score(*image, 7, e.meanX + 10, e.meanY, p, q, k), 0.7);
  auto redrawn = blank(80, 70);
  const std::int32_t filled = Fill_Ellipse(*redrawn, 7, e.meanX, e.meanY, p, q, k, 1);
  EXPECT_NEAR(filled, n, n * 0.03);
  std::int32_t same = 0;
  for (std::int32_t i = 0; i < redrawn->totalSamples; ++i) same += redrawn->samples[i] == image->samples[i];
  EXPECT_GT(same, redrawn->totalSamples - n * 0.06);
}

TEST(RE_EllipseTest, FitScoreCountsInsidePixelsAgainstRegionAndArea) {
  auto image = blank(10, 10);
  // A 2 x 2 square at columns 5-6, rows 5-6, and one far pixel.
  image->at(5, 5) = image->at(6, 5) = image->at(5, 6) = image->at(6, 6) = 1;
  image->at(10, 10) = 1;
  // p = q = 1: inside within radius 2 of (5.5, 5.5); area 4 pi.
  const double score = Ellipse_Fit_Score(*image, 1, 5.5, 5.5, 1, 1, 0);
  EXPECT_NEAR(score, 0.5 * (4.0 / 5 + 4.0 / (4 * std::acos(-1.0))), 1e-12);
  // p = q = 1/4: the same four inside an area of only pi, capped at 1.
  EXPECT_EQ(Ellipse_Fit_Score(*image, 1, 5.5, 5.5, 0.25, 0.25, 0), 1.0);
  EXPECT_EQ(Ellipse_Fit_Score(*image, 4, 5.5, 5.5, 0.25, 0.25, 0), 0.0);
  EXPECT_EQ(Ellipse_Fit_Score(*image, 1, 5.5, 5.5, 1, 1, 1), 0.0);
  EXPECT_EQ(Ellipse_Fit_Score(*image, 1, 5.5, 5.5, 1, 1, 2), 0.0);
}

}  // namespace RE_EllipseTest_file
