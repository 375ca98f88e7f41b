/*
 * Checks matrix inversion, assignment and block copying on small matrices with known results. A
 * helper fills square matrices from row-major lists, and a parameterised suite compares inverses
 * element by element. Separate tests cover the two singular outcomes, an empty result and huge
 * elements, and multiply larger random matrices by their inverses. The fixed seed makes each run
 * use the same matrices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DyefadeMatrix.h"
#include "DyefadeTestImage.h"

namespace dyefade_matrix_test {

// values must hold at least n * n elements, row by row; the index is not checked.
DyefadeMatrix make(std::int32_t n, const std::vector<float> &values) {
  DyefadeMatrix m(n, n);
  for (std::int32_t r = 0; r < n; ++r)
    for (std::int32_t c = 0; c < n; ++c) m.at(r, c) = values[static_cast<std::size_t>(r * n + c)];
  return m;
}

struct InverseCase {
  const char *name;
  std::int32_t n;
  std::vector<float> matrix;
  std::vector<float> inverse;
};

class DyefadeMatrixInverse : public ::testing::TestWithParam<InverseCase> {};

TEST_P(DyefadeMatrixInverse, MatchesTheKnownInverse) {
  const InverseCase &c = GetParam();
  DyefadeMatrix inverse;
  make(c.n, c.matrix).invert(inverse);
  // The size is asserted first, because reading elements of an empty result would be out of range.
  ASSERT_EQ(inverse.rowCount(), c.n);
  ASSERT_EQ(inverse.colCount(), c.n);
  for (std::int32_t r = 0; r < c.n; ++r)
    for (std::int32_t k = 0; k < c.n; ++k)
      EXPECT_NEAR(inverse.at(r, k), c.inverse[static_cast<std::size_t>(r * c.n + k)], 1e-6) << r << "," << k;
}

// The general case has determinant 4 * 6 - 7 * 2 = 10, so its inverse is {6, -7, -2, 4} / 10. The
// swap and pivoting cases start with a 0 on the diagonal and need a row exchange.
INSTANTIATE_TEST_SUITE_P(
    Cases, DyefadeMatrixInverse,
    ::testing::Values(InverseCase{"identity", 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                      InverseCase{"swap", 2, {0, 1, 1, 0}, {0, 1, 1, 0}},
                      // Not symmetric: a transposed result would show.
                      InverseCase{"general", 2, {4, 7, 2, 6}, {0.6f, -0.7f, -0.2f, 0.4f}},
                      InverseCase{"pivoting", 3, {0, 2, 0, 1, 0, 0, 0, 0, 4}, {0, 1, 0, 0.5f, 0, 0, 0, 0, 0.25f}}),
    [](const ::testing::TestParamInfo<InverseCase> &info) { return std::string(info.param.name); });

TEST(DyefadeMatrix, AZeroColumnGivesTheEmptyMatrix) {
  // Starts at 2 x 2 so that the checks show an earlier size being cleared.
  DyefadeMatrix inverse(2, 2);
  make(3, {1, 0, 2, 3, 0, 4, 5, 0, 6}).invert(inverse);
  EXPECT_TRUE(inverse.empty());
  EXPECT_EQ(inverse.rowCount(), 0);
  EXPECT_EQ(inverse.colCount(), 0);
}

// Equal rows leave a second pivot of 0 after elimination, yet the result is not empty: its
// elements become huge instead.
TEST(DyefadeMatrix, ASingularMatrixWithoutZeroColumnPassesThePivotFloor) {
  DyefadeMatrix inverse;
  make(2, {1, 1, 1, 1}).invert(inverse);
  ASSERT_FALSE(inverse.empty());
  float largest = 0.0f;
  for (std::int32_t r = 0; r < 2; ++r)
    for (std::int32_t c = 0; c < 2; ++c) largest = std::max(largest, std::fabs(inverse.at(r, c)));
  EXPECT_GT(largest, 1e15f);
}

TEST(DyefadeMatrix, WellConditionedTenByTenTimesItsInverseIsTheIdentity) {
  DyefadeTestRandom random(17);
  for (int trial = 0; trial < 5; ++trial) {
    DyefadeMatrix a(10, 10);
    for (std::int32_t r = 0; r < 10; ++r)
      for (std::int32_t c = 0; c < 10; ++c)
        a.at(r, c) = static_cast<float>(random.next(-1000, 1000)) / 1000.0f + (r == c ? 12.0f : 0.0f);
    DyefadeMatrix inverse;
    a.invert(inverse);
    ASSERT_FALSE(inverse.empty());
    for (std::int32_t r = 0; r < 10; ++r)
      for (std::int32_t c = 0; c < 10; ++c) {
        double sum = 0.0;
        for (std::int32_t k = 0; k < 10; ++k) sum += static_cast<double>(a.at(r, k)) * inverse.at(k, c);
        EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-3);
      }
  }
}

TEST(DyefadeMatrix, AssignCopiesAndSelfAssignKeepsTheElements) {
  DyefadeMatrix a = make(2, {1, 2, 3, 4});
  DyefadeMatrix &same = a;
  a.assign(same);
  EXPECT_EQ(a.at(1, 0), 3.0f);
  DyefadeMatrix b(3, 3);
  b.assign(a);
  EXPECT_EQ(b.rowCount(), 2);
  EXPECT_EQ(b.at(1, 1), 4.0f);
  // Changing the source afterwards shows that b holds its own elements.
  a.at(1, 1) = 9.0f;
  EXPECT_EQ(b.at(1, 1), 4.0f);
}

TEST(DyefadeMatrix, CopyIntoUsesTheTargetsStride) {
  DyefadeMatrix big(3, 3);
  DyefadeMatrix(3, 3).setIdentity(big);
  // The 7 is element 2 of the source but belongs at element 3 of the wider target. A copy using
  // the source's stride would put it at (0, 2), which must stay 0.
  make(2, {5, 6, 7, 8}).copyInto(big);
  EXPECT_EQ(big.at(0, 1), 6.0f);
  EXPECT_EQ(big.at(1, 0), 7.0f);
  EXPECT_EQ(big.at(0, 2), 0.0f);
  EXPECT_EQ(big.at(2, 2), 1.0f);
}

}  // namespace dyefade_matrix_test
