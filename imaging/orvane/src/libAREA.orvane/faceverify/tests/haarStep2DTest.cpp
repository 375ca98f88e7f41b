#include <gtest/gtest.h>

#include <vector>

#include "fillBytes.h"
#include "haarStep2D.h"

TEST(haarStep2D, TwoByTwoGivesTheSumAndBothDifferencesAndKeepsAScratchValue) {
  const float p = 3, q = 5, r = 11, s = 17;
  std::vector<float> a = {p, q, r, s};
  haarStep2D(a.data(), 2, 2);
  const float k = kHaarFactor;
  EXPECT_FLOAT_EQ(a[0], k * k * (p + q + r + s));
  EXPECT_FLOAT_EQ(a[1], k * k * (q + s - p - r));
  EXPECT_FLOAT_EQ(a[2], k * k * (r + s - p - q));
  EXPECT_FLOAT_EQ(a[3], k * (s - q));
}

TEST(haarStep2D, ConstantGivesTwiceTheValueAndNoDetail) {
  const float v = 37.25f;
  std::vector<float> a(8 * 6, v);
  haarStep2D(a.data(), 8, 6);
  const std::size_t n = 4 * 3;
  for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(a[i], 2 * v, 1e-4) << i;
  for (std::size_t i = n; i < 3 * n; ++i) EXPECT_EQ(a[i], 0.0f) << i;
}

TEST(haarStep2D, EqualRowsLeaveTheVerticalDifferenceBandZero) {
  const std::int32_t rows = 4, columns = 8;
  std::vector<float> a(rows * columns);
  for (std::int32_t y = 0; y < rows; ++y)
    for (std::int32_t x = 0; x < columns; ++x) a[y * columns + x] = static_cast<float>(x * x);
  haarStep2D(a.data(), rows, columns);
  const std::size_t n = 2 * 4;
  for (std::size_t i = 2 * n; i < 3 * n; ++i) EXPECT_EQ(a[i], 0.0f);
  // Horizontal differences of x^2 over pairs (2j, 2j + 1): 4j + 1, times
  // 2k^2 for the two rows averaged.
  for (std::int32_t j = 0; j < 4; ++j) EXPECT_NEAR(a[n + j], (4 * j + 1) * 2 * kHaarFactor * kHaarFactor, 1e-5);
}

TEST(haarStep2D, BandsArePackedRowMajor) {
  // One impulse at (2, 5) of an 4 x 8 array lands at band row 1, column 2
  // of each band, with the signs of its place in the pairs.
  std::vector<float> a(4 * 8, 0.0f);
  a[2 * 8 + 5] = 1.0f;
  haarStep2D(a.data(), 4, 8);
  const float k2 = kHaarFactor * kHaarFactor;
  const std::size_t n = 2 * 4, at = 1 * 4 + 2;
  for (std::size_t i = 0; i < 3 * n; ++i) {
    const float expected = i == at ? k2 : i == n + at ? k2 : i == 2 * n + at ? -k2 : 0.0f;
    EXPECT_FLOAT_EQ(a[i], expected) << i;
  }
}

TEST(fillBytes, SetsTheLowByteOverEveryByteAndNoMore) {
  std::vector<unsigned char> bytes(11, 7);
  fillBytes(bytes.data(), 10, 0x1ab);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(bytes[i], 0xab);
  EXPECT_EQ(bytes[10], 7);
}
