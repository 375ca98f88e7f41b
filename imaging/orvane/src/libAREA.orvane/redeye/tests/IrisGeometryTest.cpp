/*
 * Checks the geometry under the iris search, from homogeneous points and small matrices up to
 * fitting a circle and weighing its support in an edge plane. A circle is held as the a, b, c of
 * x^2 + y^2 + ax + by + c = 0, so its centre is (-a/2, -b/2) and its squared radius a^2/4 + b^2/4
 * - c. An edge plane holds -1 where there is no edge and otherwise a direction in hundredths of a
 * radian, 628 to the full turn. Plane positions count from 0.
 */
#include "CircleFit.h"
#include "CircleFitMatrix.h"
#include "HPoint.h"
#include "IemError.h"
#include "IrisTestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using IrisTestPictures::filledPlane;
using IrisTestPictures::rimPlane;

// All three coordinates enter the distance: 9 + 16 + 1 = 26 in the second case, while equal w
// leaves the plain 5.
TEST(HPointTest, DistanceIncludesW) {
  EXPECT_FLOAT_EQ(HPoint(3, 4, 1).distance(HPoint(0, 0, 1)), 5.0);
  EXPECT_FLOAT_EQ(HPoint(3, 4, 1).distance(HPoint(0, 0, 0)), std::sqrt(26.0));
}

struct NormalizeCase {
  float x, y, w, ex, ey, ew;
};

// A w of 0 or 0.000005 leaves the point as it was, with no division. A negative w is usable and
// flips the signs: (3, -6, -3) becomes (-1, 2, 1).
TEST(HPointTest, NormalizeOnlyDividesByAUsableW) {
  const NormalizeCase cases[] = {{2, 4, 0, 2, 4, 0}, {2, 4, 2, 1, 2, 1}, {1, 1, 0.000005f, 1, 1, 0.000005f},
                                 {3, -6, -3, -1, 2, 1}};
  for (const NormalizeCase &k : cases) {
    HPoint p(k.x, k.y, k.w);
    p.normalize();
    EXPECT_FLOAT_EQ(p.x, k.ex);
    EXPECT_FLOAT_EQ(p.y, k.ey);
    EXPECT_FLOAT_EQ(p.w, k.ew);
  }
}

// The cross product of two points is the line through them, here y = 0 as (0, 1, 0). That of two
// lines is their meeting point: x = 2 and y = 3 give (2, 3, 1).
TEST(HPointTest, CrossGivesLinesAndIntersections) {
  const HPoint line = HPoint(0, 0, 1).cross(HPoint(1, 0, 1));
  EXPECT_FLOAT_EQ(line.x, 0);
  EXPECT_FLOAT_EQ(line.y, 1);
  EXPECT_FLOAT_EQ(line.w, 0);
  const HPoint meet = HPoint(1, 0, -2).cross(HPoint(0, 1, -3));
  EXPECT_FLOAT_EQ(meet.x, 2);
  EXPECT_FLOAT_EQ(meet.y, 3);
  EXPECT_FLOAT_EQ(meet.w, 1);
}

// Sums and differences include w, so adding two points with w = 1 gives w = 2 and subtracting them
// gives 0. scaled returns a new point and leaves p alone, whereas scale changes the point itself.
TEST(HPointTest, ArithmeticAndScaling) {
  const HPoint p = HPoint(1, 2, 1) + HPoint(3, 5, 1);
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.w, 2);
  const HPoint q = HPoint(1, 2, 1) - HPoint(3, 5, 1);
  EXPECT_FLOAT_EQ(q.y, -3);
  EXPECT_FLOAT_EQ(q.w, 0);
  HPoint s = p.scaled(0.5f);
  EXPECT_FLOAT_EQ(s.x, 2);
  EXPECT_FLOAT_EQ(p.x, 4);
  s.scale(4);
  EXPECT_FLOAT_EQ(s.w, 4);
}

TEST(CircleFitMatrixTest, MultiplyAndTranspose) {
  const double a[] = {1, 2, 3, 4, 5, 6};  // 2 x 3
  const IemMatrix A(2, 3, a);
  const IemMatrix T = transpose(A);
  ASSERT_EQ(T.getRows(), 3);
  ASSERT_EQ(T.getCols(), 2);
  EXPECT_EQ(T.getRow(2)[1], 6);
  const IemMatrix M = matrixMultiply(A, T);
  ASSERT_EQ(M.getRows(), 2);
  ASSERT_EQ(M.getCols(), 2);
  // A times its transpose holds the dot products of A's rows: 1 + 4 + 9 = 14, 4 + 10 + 18 = 32 and
  // 16 + 25 + 36 = 77.
  EXPECT_EQ(M.getRow(0)[0], 14);
  EXPECT_EQ(M.getRow(0)[1], 32);
  EXPECT_EQ(M.getRow(1)[1], 77);
}

TEST(CircleFitMatrixTest, MismatchRaisesItsText) {
  const IemMatrix A(3, 2), B(3, 2);
  try {
    matrixMultiply(A, B);
    FAIL() << "no exception";
  } catch (const IemError &e) {
    EXPECT_NE(std::string(e.what()).find("DIMENSION MISMATCH IN matrixMultiply"), std::string::npos) << e.what();
  }
}

// The limit applies to the determinant as it stands, without regard to scale, so a multiple of the
// identity with determinant 1e-9 counts as singular. A matrix that is not 3 x 3 gives -1, so the
// result cannot be read as a plain yes or no.
TEST(CircleFitMatrixTest, NearSingularity) {
  const double equalRows[] = {1, 2, 3, 1, 2, 3, 0, 1, 5};
  const double regular[] = {2, 0, 0, 0, 3, 0, 0, 0, 4};
  const double tiny[] = {1e-3, 0, 0, 0, 1e-3, 0, 0, 0, 1e-3};  // det 1e-9
  EXPECT_EQ(isNearlySingular3(IemMatrix(3, 3, equalRows), 1e-07), 1);
  EXPECT_EQ(isNearlySingular3(IemMatrix(3, 3, regular), 1e-07), 0);
  EXPECT_EQ(isNearlySingular3(IemMatrix(3, 3, tiny), 1e-07), 1);
  EXPECT_EQ(isNearlySingular3(IemMatrix(2, 3), 1e-07), -1);
}

IemMatrix pointRows(const std::vector<std::pair<double, double>> &points) {
  std::vector<double> values;
  for (const auto &[x, y] : points) values.insert(values.end(), {x, y, 1.0});
  return IemMatrix(static_cast<std::int32_t>(points.size()), 3, values.data());
}

TEST(FitCircleTest, ExactPointsReproduceTheCircle) {
  const Circle truth = Circle::From_Center(12.5, 7.0, 4.0);
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 7; ++i) {
    const double t = i * 0.9;
    points.emplace_back(12.5 + 4 * std::cos(t), 7.0 + 4 * std::sin(t));
  }
  const Circle fit = Fit_Circle(pointRows(points));
  EXPECT_NEAR(fit.a, truth.a, 1e-6);
  EXPECT_NEAR(fit.b, truth.b, 1e-6);
  EXPECT_NEAR(fit.c, truth.c, 1e-6);
}

// The invalid circle is (-0.0, -0.0, -1). Since -0.0 equals 0.0 in a comparison, the sign needs
// signbit. The radius formula would give 1 for it, so the radius does not reveal that it is
// invalid.
TEST(FitCircleTest, DegenerateInputGivesTheInvalidCircle) {
  const Circle collinear = Fit_Circle(pointRows({{0, 0}, {1, 1}, {2, 2}}));
  const Circle tooFew = Fit_Circle(pointRows({{0, 0}, {5, 1}}));
  for (const Circle &c : {collinear, tooFew}) {
    EXPECT_EQ(c.a, 0.0);
    EXPECT_TRUE(std::signbit(c.a));
    EXPECT_TRUE(std::signbit(c.b));
    EXPECT_EQ(c.c, -1.0);
  }
}

IrisAngleTable uniformTable(float weight) {
  IrisAngleTable t;
  t.fill(weight);
  return t;
}

// Support adds up the table weight of each edge pixel that lies near the circle and whose
// direction agrees with the radial one. The weight is cut to a whole number first, so 2.9 counts
// as 2.
TEST(CircleSupportTest, CountsRimPixelsWithAgreeingDirections) {
  const IemTPlane<std::int16_t> rim = rimPlane(40, 40, 20, 20, 8);
  std::int32_t rimPixels = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) rimPixels += rim.getRow(y)[x] >= 0 ? 1 : 0;
  const Circle circle = Circle::From_Center(20, 20, 8);
  const float support = Circle_Support(rim, circle, uniformTable(3.0f), 0.0872665f, 0.7f);
  EXPECT_EQ(support, 3.0f * rimPixels);
  // Turned by a quarter turn the directions no longer agree.
  IemTPlane<std::int16_t> turned = rim.clone();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (turned.getRow(y)[x] >= 0) turned.getRow(y)[x] = static_cast<std::int16_t>((turned.getRow(y)[x] + 157) % 628);
  EXPECT_EQ(Circle_Support(turned, circle, uniformTable(3.0f), 0.0872665f, 0.7f), 0.0f);
  // Weights are truncated to whole numbers.
  EXPECT_EQ(Circle_Support(rim, circle, uniformTable(2.9f), 0.0872665f, 0.7f), 2.0f * rimPixels);
}

// 628 and 0 are the same direction, so differences have to be taken around the turn: against
// radial index 628, both 627 and 0 agree. An opposite direction does not count, as 627 against 314
// shows.
TEST(CircleSupportTest, DirectionsWrapAround628) {
  // One edge pixel straight above the centre: radial index 0 or 628 side.
  IemTPlane<std::int16_t> plane = filledPlane(20, 20, -1);
  const Circle circle = Circle::From_Center(10, 10, 5);
  IrisAngleTable table = uniformTable(1.0f);
  plane.getRow(5)[10] = 627;  // radial index of (10, 5) is 314
  EXPECT_EQ(Circle_Support(plane, circle, table, 0.0872665f, 0.7f), 0.0f);
  // Pixel at the left (radial index 157 - ... ) : use a pixel whose radial
  // index is 0: atan2(dx, -dy) = -pi, straight below with dx -> 0-.
  plane = filledPlane(20, 20, -1);
  plane.getRow(15)[10] = 627;  // below: atan2(0, -5) = pi -> index 628
  EXPECT_EQ(Circle_Support(plane, circle, table, 0.0872665f, 0.7f), 1.0f);
  plane.getRow(15)[10] = 0;
  EXPECT_EQ(Circle_Support(plane, circle, table, 0.0872665f, 0.7f), 1.0f);
  plane.getRow(15)[10] = 600;  // 28 away: outside the 22 window
  EXPECT_EQ(Circle_Support(plane, circle, table, 0.0872665f, 0.7f), 0.0f);
}

TEST(CircleSupportTest, ImaginaryRadiusCountsOnlyNearTheCentre) {
  IemTPlane<std::int16_t> plane = filledPlane(20, 20, 100);
  const Circle imaginary(-20, -20, 500);  // centre (10, 10), value under root -300
  // R = -1: |dist + 1| <= t needs dist <= t - 1; with t 0.7 nothing counts,
  // with t 1.5 only the centre (dist 0), whose radial index is 314.
  EXPECT_EQ(Circle_Support(plane, imaginary, uniformTable(1.0f), 0.0872665f, 0.7f), 0.0f);
  // The fill value 100 is far from the centre's radial index, so without this the centre would not
  // count either.
  plane.getRow(10)[10] = 314;
  EXPECT_EQ(Circle_Support(plane, imaginary, uniformTable(1.0f), 0.0872665f, 1.5f), 1.0f);
}

// Converting a huge or not-a-number double to an integer is undefined in C++, so such circles must
// be dealt with before pixel bounds are formed. The expected support is simply 0.
TEST(CircleSupportTest, CircleFarOutsideThePlaneIsHarmless) {
  const IemTPlane<std::int16_t> plane = filledPlane(10, 10, 5);
  EXPECT_EQ(Circle_Support(plane, Circle::From_Center(1e12, -1e12, 3), uniformTable(1.0f), 0.0872665f, 0.7f), 0.0f);
  EXPECT_EQ(Circle_Support(plane, Circle(NAN, NAN, NAN), uniformTable(1.0f), 0.0872665f, 0.7f), 0.0f);
}

}  // namespace
