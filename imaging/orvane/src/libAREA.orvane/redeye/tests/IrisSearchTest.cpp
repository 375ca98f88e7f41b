/*
 * Checks the circle search and the refinement that follows it on hand-made direction planes, where
 * -1 is no edge and other values are an angle in hundredths of a radian. The search pairs edge
 * pixels, derives a circle from two of them and scores it by the weights of the edges that support
 * it. Single pairs test each reason for refusal, and counted runs test that the number of pairs
 * stays bounded. The refinement then fits a circle to the edges near a given one.
 */
#include "IrisCircleSearch.h"
#include "IrisTestPictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using IrisTestPictures::filledPlane;
using IrisTestPictures::rimPlane;

// With one weight for every angle a score is 100 times the number of supporting pixels.
IrisAngleTable uniformTable() {
  IrisAngleTable t;
  t.fill(100.0f);
  return t;
}

TEST(FindIrisCircleTest, NoEdgesGiveTheStartCircle) {
  const IemTPlane<std::int16_t> plane = filledPlane(30, 30, -1);
  // Circle, score and counter start with odd values to show that the search overwrites all three
  // even when it finds nothing.
  Circle circle(1, 2, 3);
  std::int32_t score = 7;
  std::int64_t tests = -1;
  Find_Iris_Circle(circle, plane, uniformTable(), 5, 15, 0, 15, 15, score, &tests);
  EXPECT_EQ(circle.a, 0.0);
  EXPECT_EQ(circle.b, 0.0);
  EXPECT_EQ(circle.c, -1.0);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(tests, 0);
}

TEST(FindIrisCircleTest, FindsTheRimOfADisk) {
  const IemTPlane<std::int16_t> plane = rimPlane(50, 60, 31, 24, 10);
  Circle circle;
  std::int32_t score = 0;
  Find_Iris_Circle(circle, plane, uniformTable(), 6, 16, 1, 31, 24, score);
  EXPECT_NEAR(circle.Center_X(), 31, 1.0);
  EXPECT_NEAR(circle.Center_Y(), 24, 1.0);
  EXPECT_NEAR(circle.Radius(), 10, 1.0);
  // More than 30 pixels must support the circle; a rim of radius 10 is about 63 pixels long.
  EXPECT_GT(score, 100 * 30);
  // Radius range that excludes the disk: nothing is accepted.
  Find_Iris_Circle(circle, plane, uniformTable(), 12, 16, 0, 31, 24, score);
  EXPECT_GT(std::fabs(circle.Radius() - 10), 1.5);
}

// Two rim pixels of the circle at (20, 20) radius 10: right (30, 20) and top
// (20, 10), with their radial directions.
struct PairCase {
  const char *name;
  std::int16_t rightDirection, topDirection;
  std::int32_t rMin, rMax, seedCheck, seedX, seedY;
  bool accepted;
};

// The radial directions are a quarter turn apart and meet at (20, 20). Directions 471 and 463
// differ by 0.08 radian, and 471 and 151 by 3.20, which is nearly half a turn, so both pairs lie
// on almost parallel lines. The seed (0, 0) is 28.3 from the centre, outside the radius of 10. In
// tooFarApart the pixels are 14.1 apart, more than the largest diameter of 12.
TEST(FindIrisCircleTest, PairTestsTable) {
  const PairCase cases[] = {
      {"radial", 471, 314, 6, 12, 0, 0, 0, true},
      {"seedInside", 471, 314, 6, 12, 1, 20, 20, true},
      {"seedOutside", 471, 314, 6, 12, 1, 0, 0, false},
      {"radiusAboveMax", 471, 314, 6, 9, 0, 0, 0, false},
      {"radiusBelowMin", 471, 314, 11, 16, 0, 0, 0, false},
      {"nearlyParallel", 471, 463, 6, 12, 0, 0, 0, false},
      {"foldedParallel", 471, 151, 6, 12, 0, 0, 0, false},
      {"notSymmetric", 471, 280, 6, 12, 0, 0, 0, false},
      {"tooFarApart", 471, 314, 3, 6, 0, 0, 0, false},
  };
  for (const PairCase &k : cases) {
    IemTPlane<std::int16_t> plane = filledPlane(40, 40, -1);
    plane.getRow(20)[30] = k.rightDirection;
    plane.getRow(10)[20] = k.topDirection;
    Circle circle;
    std::int32_t score = 0;
    Find_Iris_Circle(circle, plane, uniformTable(), k.rMin, k.rMax, k.seedCheck, k.seedX, k.seedY, score);
    if (k.accepted) {
      // The support truncates the centre, so one or both pixels count.
      EXPECT_GE(score, 100) << k.name;
      EXPECT_NEAR(circle.Center_X(), 20, 0.1) << k.name;
      EXPECT_NEAR(circle.Center_Y(), 20, 0.1) << k.name;
      EXPECT_NEAR(circle.Radius(), 10, 0.1) << k.name;
    } else {
      EXPECT_EQ(score, 0) << k.name;
    }
  }
}

// Parallel directions yield no circle to score, so large planes stay quick while the pairs are
// still counted. The plane has room for 40000 edges.
std::int64_t pairTestsFor(std::int32_t edges) {
  IemTPlane<std::int16_t> plane = filledPlane(200, 200, -1);
  for (std::int32_t i = 0; i < edges; ++i) plane.getRow(i / 200)[i % 200] = 0;  // all parallel: cheap
  Circle circle;
  std::int32_t score = 0;
  std::int64_t tests = 0;
  Find_Iris_Circle(circle, plane, uniformTable(), 5, 15, 0, 0, 0, score, &tests);
  return tests;
}

TEST(FindIrisCircleTest, PairBudget) {
  // Few edges: every second partner of every point, sum of ceil(m / 2).
  EXPECT_EQ(pairTestsFor(100), 2500);
  // 1000 edges: step 13, point 0 pairs with 1, 3 ... 153 (77 tests).
  const std::int64_t thousand = pairTestsFor(1000);
  // With ceil(m / 13) tests for a point that has m partners left, the sum is 38885, against 499500
  // possible pairs.
  EXPECT_GT(thousand, 36000);
  EXPECT_LE(thousand, 40000);
  // The budget holds however many edges there are.
  for (const std::int32_t n : {4000, 20000, 40000}) {
    // 40000 edges would make about 800 million pairs without the limit.
    const std::int64_t tests = pairTestsFor(n);
    EXPECT_GT(tests, 30000) << n;
    EXPECT_LE(tests, 41000) << n;
  }
}

TEST(RefineIrisCircleTest, FitsTheSupportingEdges) {
  const IemTPlane<std::int16_t> plane = rimPlane(50, 50, 24, 26, 11);
  Circle refined;
  // The start radius is 0.4 too small, so the result must come from the edges and not from the
  // circle passed in.
  Refine_Iris_Circle(refined, plane, Circle::From_Center(24, 26, 10.6));
  EXPECT_NEAR(refined.Center_X(), 24, 0.2);
  EXPECT_NEAR(refined.Center_Y(), 26, 0.2);
  EXPECT_NEAR(refined.Radius(), 11, 0.3);
}

TEST(RefineIrisCircleTest, TwoSupportingPixelsGiveTheStartCircle) {
  IemTPlane<std::int16_t> plane = filledPlane(40, 40, -1);
  plane.getRow(20)[30] = 471;
  plane.getRow(10)[20] = 314;
  Circle refined(5, 5, 5);
  Refine_Iris_Circle(refined, plane, Circle::From_Center(20, 20, 10));
  // Two points do not fix a circle, so the result is the unit circle, neither the old content of
  // refined nor the circle passed in.
  EXPECT_EQ(refined.a, 0.0);
  EXPECT_EQ(refined.c, -1.0);
  // A third one makes a fit.
  plane.getRow(30)[20] = 628;
  // The three pixels lie exactly on the circle of radius 10 about (20, 20), which allows the tight
  // tolerance.
  Refine_Iris_Circle(refined, plane, Circle::From_Center(20, 20, 10));
  EXPECT_NEAR(refined.Radius(), 10, 1e-6);
}

}  // namespace
