// Matrices: identity, inverses through the decomposition of the transpose,
// singular and non-square failures, other-times-this products, channel
// mixing with clamped stores, and in-place scaling of linear arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IemErrorText.h"
#include "IemMatrix.h"
#include "IemPlaneValues.h"
#include "IemTImage.h"
#include "scaleLinearArray.h"

namespace iem_matrix_test {

using iem_testing::planeOf;
using iem_testing::userTextOf;
using iem_testing::valuesOf;

std::vector<double> elementsOf(const IemMatrix &m) {
  std::vector<double> values;
  for (std::int32_t r = 0; r < m.getRows(); ++r) values.insert(values.end(), m.getRow(r), m.getRow(r) + m.getCols());
  return values;
}

TEST(IemMatrix, IdentityAndClone) {
  const IemMatrix identity(3);
  EXPECT_EQ(elementsOf(identity), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  const IemMatrix shared = identity, copy = identity.clone();
  identity.getRow(0)[1] = 5;
  EXPECT_EQ(shared.getRow(0)[1], 5.0);
  EXPECT_EQ(copy.getRow(0)[1], 0.0);
}

TEST(IemMatrix, InversesOfTheExamples) {
  struct Case {
    std::vector<double> values, inverse;
  };
  const std::vector<Case> cases = {
      {{2, 0, 0, 4}, {0.5, 0, 0, 0.25}},
      {{1, 2, 3, 4}, {-2, 1, 1.5, -0.5}},
      {{0, 1, 1, 0}, {0, 1, 1, 0}},
      {{4, 7, 2, 6}, {0.6, -0.7, -0.2, 0.4}},
  };
  for (const Case &c : cases) {
    const IemMatrix m(2, 2, c.values.data());
    const IemMatrix inverse = m.inverse();
    const std::vector<double> got = elementsOf(inverse);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.inverse[i], 1e-12) << c.values[1] << " at " << i;
    EXPECT_EQ(elementsOf(m), c.values) << "the matrix itself is unchanged";
  }
  // A 3 x 3 inverse times the matrix is the identity up to rounding.
  const double values[] = {2, -1, 0, -1, 2, -1, 0, -1, 2};
  const IemMatrix m(3, 3, values);
  IemMatrix product(3, 3);
  m.inverse().multiply(m, product);
  const std::vector<double> identity = elementsOf(product);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(identity[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12);
}

TEST(IemMatrix, OnlyAZeroColumnIsSingular) {
  const double zeroColumn[] = {1, 0, 2, 0};
  EXPECT_EQ(userTextOf([&] { IemMatrix(2, 2, zeroColumn).inverse(); }, IemErrUnspecified), "matrix is singular");
  const double zeroRow[] = {1, 2, 0, 0};
  const std::vector<double> large = elementsOf(IemMatrix(2, 2, zeroRow).inverse());
  EXPECT_NEAR(std::fabs(large[1]), 1.0 / 1.1920928955078125e-07, 1.0);
  EXPECT_EQ(userTextOf([] { IemMatrix(2, 3).inverse(); }, IemErrUnspecified), "matrix is non-square (2x3)");
}

TEST(IemMatrix, MultiplyPutsTheOtherOnTheLeft) {
  const double a[] = {1, 2, 3, 4}, b[] = {0, 1, 1, 0};
  const IemMatrix left(2, 2, a), other(2, 2, b);
  IemMatrix out(2, 2);
  left.multiply(other, out);
  EXPECT_EQ(elementsOf(out), (std::vector<double>{3, 4, 1, 2}));
  // The output may be an operand.
  IemMatrix inPlace = left.clone();
  inPlace.multiply(other, inPlace);
  EXPECT_EQ(elementsOf(inPlace), (std::vector<double>{3, 4, 1, 2}));
  // Non-square operands are refused before anything is written.
  IemMatrix wide(2, 3), square(2, 2);
  square.getRow(0)[0] = 9;
  EXPECT_EQ(userTextOf([&] { IemMatrix(2, 3).multiply(IemMatrix(3, 2), square); }, IemErrDimensionMismatch),
            "this matrix: 2x3, other matrix: 3x2, out: 2x2");
  EXPECT_EQ(userTextOf([&] { left.multiply(other, wide); }, IemErrDimensionMismatch),
            "this matrix: 2x2, other matrix: 2x2, out: 2x3");
  EXPECT_EQ(square.getRow(0)[0], 9.0);
}

IemImage threePlanes(const IemType &type, double a, double b, double c) {
  IemImage image(type, 3, 1, 2);
  const double values[] = {a, b, c};
  for (std::int32_t p = 0; p < 3; ++p) {
    image.getPlane(p).setValue(0, 0, values[p]);
    image.getPlane(p).setValue(0, 1, 1);
  }
  return image;
}

TEST(IemMatrix, ApplyMixesChannelsWithClampedStores) {
  const std::vector<double> thirds(9, 1.0 / 3.0);
  const IemMatrix mean(3, 3, thirds.data());
  const IemImage in = threePlanes(IemByte, 10, 20, 31);
  IemImage out(IemByte, 3, 1, 2);
  mean.apply(in, out);
  for (std::int32_t p = 0; p < 3; ++p) EXPECT_EQ(out.getValue(p, 0, 0), 20.0);
  // Above 255 and below 0 for bytes; truncation and clamping for shorts;
  // floats rounded.
  const double mixing[] = {1, 1, 1, -1, 0, 0, 0.5, 0.25, 1000};
  const IemMatrix mix(3, 3, mixing);
  IemImage bytes(IemByte, 3, 1, 2);
  mix.apply(threePlanes(IemByte, 200, 100, 1), bytes);
  EXPECT_EQ(valuesOf(bytes.getPlane(0))[0], 255.0);
  EXPECT_EQ(valuesOf(bytes.getPlane(1))[0], 0.0);
  EXPECT_EQ(valuesOf(bytes.getPlane(2))[0], 255.0);
  IemImage shorts(IemShort, 3, 1, 2);
  mix.apply(threePlanes(IemShort, -7, 3, 40), shorts);
  EXPECT_EQ(valuesOf(shorts.getPlane(0))[0], 36.0);
  EXPECT_EQ(valuesOf(shorts.getPlane(1))[0], 7.0);
  EXPECT_EQ(valuesOf(shorts.getPlane(2))[0], 32767.0);
  IemImage floats(IemFloat, 3, 1, 2);
  mix.apply(threePlanes(IemFloat, 0.1, 0, 0), floats);
  EXPECT_EQ(valuesOf(floats.getPlane(2))[0], static_cast<float>(0.1f * 0.5));
  // In place equals a separate output; one row makes one plane.
  IemImage same = threePlanes(IemShort, -7, 3, 40);
  mix.apply(same, same);
  for (std::int32_t p = 0; p < 3; ++p) EXPECT_EQ(valuesOf(same.getPlane(p)), valuesOf(shorts.getPlane(p)));
  const double sum[] = {1, 1, 1};
  IemImage one(IemShort, 1, 1, 2);
  IemMatrix(1, 3, sum).apply(threePlanes(IemShort, 1, 2, 3), one);
  EXPECT_EQ(valuesOf(one.getPlane(0)), (std::vector<double>{6, 3}));
}

TEST(IemMatrix, ApplyChecksTypeDepthAndSize) {
  const double sum[] = {1, 1, 1};
  const IemMatrix row(1, 3, sum);
  IemImage three(IemShort, 3, 1, 2);
  EXPECT_EQ(userTextOf([&] { row.apply(threePlanes(IemShort, 1, 2, 3), three); }, IemErrDepthMismatch),
            "Output number of channels (3) must equal matrix number of rows (1)");
  IemImage one(IemShort, 1, 1, 2);
  EXPECT_EQ(userTextOf([&] { row.apply(IemImage(IemShort, 2, 1, 2), one); }, IemErrDepthMismatch),
            "Input number of channels (2) must equal matrix number of columns (3)");
  EXPECT_EQ(userTextOf([&] { row.apply(IemImage(IemShort, 3, 2, 2), one); }, IemErrDimensionMismatch),
            "in: 2x2, out: 1x2");
  EXPECT_EQ(userTextOf([&] { row.apply(IemImage(IemFloat, 3, 1, 2), one); }, IemErrTypeMismatch).substr(0, 15),
            "Can't construct");
  IemImage empty;
  EXPECT_EQ(userTextOf([&] { row.apply(threePlanes(IemShort, 1, 2, 3), empty); }, IemErrInvalidObject), "");
}

#ifndef NDEBUG
TEST(IemMatrixDeathTest, RowsOutsideTheMatrixAssertInDebugBuilds) {
  const IemMatrix m(2, 3);
  EXPECT_DEATH(m.getRow(2), "r < getRows");
  EXPECT_DEATH(m.getRow(-1), "r >= 0");
}
#endif

TEST(scaleLinearArray, ScalesEveryHandlesElements) {
  IemLinearArray array(3, 2.0);
  const IemLinearArray shared = array;
  array.at(1) = -0.5;
  scaleLinearArray(array, 3.0);
  EXPECT_EQ(shared.get(0), 6.0);
  EXPECT_EQ(shared.get(1), -1.5);
  IemLinearArray empty(0, 0.0);
  scaleLinearArray(empty, 2.0);
  EXPECT_EQ(empty.getSize(), 0);
}

}  // namespace iem_matrix_test
