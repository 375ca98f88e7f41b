// The shared colour axes, hue indices and roots.
#include <gtest/gtest.h>

#include "SbaAxes.h"

namespace sba_axes_test {

TEST(SbaAxes, RoundsHalfAwayFromZero) {
  // An odd divisor has no exact half: twice 86602 is 173204, just below it, and twice 86603 is
  // 173206, just above. The exact halves, 2.5 and -2.5, come last.
  EXPECT_EQ(SbaAxes::roundedDivide(86602, 173205), 0);
  EXPECT_EQ(SbaAxes::roundedDivide(86603, 173205), 1);
  EXPECT_EQ(SbaAxes::roundedDivide(-86603, 173205), -1);
  EXPECT_EQ(SbaAxes::roundedDivide(-86602, 173205), 0);
  EXPECT_EQ(SbaAxes::roundedDivide(5, 2), 3);
  EXPECT_EQ(SbaAxes::roundedDivide(-5, 2), -3);
}

struct AxesCase {
  std::int32_t r, g, b, n, gm, ill, hueFloating, hueInteger;
};

class SbaAxesOfTriples : public ::testing::TestWithParam<AxesCase> {};

TEST_P(SbaAxesOfTriples, GiveTheirAxesAndHue) {
  const AxesCase &c = GetParam();
  EXPECT_EQ(SbaAxes::n(c.r, c.g, c.b), c.n);
  EXPECT_EQ(SbaAxes::gm(c.r, c.g, c.b), c.gm);
  EXPECT_EQ(SbaAxes::ill(c.r, c.b), c.ill);
  EXPECT_EQ(SbaAxes::hueFloating(c.r, c.g, c.b), c.hueFloating);
  EXPECT_EQ(SbaAxes::hueInteger(c.r, c.g, c.b), c.hueInteger);
}

// In the first triple N is 150 / √3 = 86.6, so 87, and ILL is (0 - 100) / √2 = -70.7, so -71; GM
// is 0 because green lies midway between red and blue.
INSTANTIATE_TEST_SUITE_P(Triples, SbaAxesOfTriples,
                         ::testing::Values(AxesCase{100, 50, 0, 87, 0, -71, 11, 11},
                                           AxesCase{500, 500, 500, 866, 0, 0, 1, 1},
                                           AxesCase{0, 0, 300, 173, -122, 212, 61, 61},
                                           // r ≥ g ≥ b with r − g = r − b: the end of the first sector
                                           AxesCase{10, 0, 0, 6, -4, -7, 21, 21},
                                           // b ≥ r ≥ g with b = r: the start of its sector
                                           AxesCase{0, -10, 0, -6, -8, 0, 41, 41}));

TEST(SbaAxes, RebuildsChannelsFromAxes) {
  std::int32_t rgb[3];
  // The axes are already rounded (87 for 86.6), so the channels come back only because they are
  // rounded again: red is about 100.4, blue about 0.03.
  SbaAxes::channels(87, 0, -71, rgb);
  EXPECT_EQ(rgb[0], 100);
  EXPECT_EQ(rgb[1], 50);
  EXPECT_EQ(rgb[2], 0);
}

TEST(SbaAxes, NewtonRootIsTheRoundedRoot) {
  for (std::int32_t v : {2, 3, 24, 25, 26, 99, 1000000, 57779200, 0x40000000, 2147483647}) {
    // 64 bits are needed for the products below: the root of 2147483647 is 46341, whose square no
    // longer fits 32 bits. The two bounds admit one root for each value, and a value of exactly
    // x(x + 1) belongs to x + 1, so 2 must give 2.
    const std::int64_t x = SbaAxes::newtonRoot(v);
    EXPECT_LE(x * (x - 1), v);
    EXPECT_LT(v, x * (x + 1));
  }
  EXPECT_EQ(SbaAxes::newtonRoot(25), 5);
  EXPECT_EQ(SbaAxes::newtonRoot(0), 0);
  EXPECT_EQ(SbaAxes::newtonRoot(1), 1);
  // A negative value has no root and yields -1.
  EXPECT_EQ(SbaAxes::newtonRoot(-4), -1);
}

TEST(SbaAxes, TruncationHoldsRealsInRange) {
  EXPECT_EQ(SbaAxes::truncated(-2.9), -2);
  EXPECT_EQ(SbaAxes::truncated(1e300), 2147483647);
  EXPECT_EQ(SbaAxes::truncated(__builtin_nan("")), 0);
  // Unlike the 32-bit form, the short is not held at its largest value but wraps: 70000 - 65536 =
  // 4464.
  EXPECT_EQ(SbaAxes::truncatedShort(70000.0), static_cast<std::int16_t>(70000));
}

}  // namespace sba_axes_test
