#include "ebp_measuring_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ebp_test_support.h"

namespace korvel {
namespace {

TEST(EbpMeasuringScale, FactorBringsTheLongerSideWithinTheMeasuringSide) {
  struct Case {
    std::uint64_t width, height, factor;
  };
  const Case cases[] = {
      {0, 0, 1},       {420, 304, 1},   {512, 300, 1},   {300, 512, 1},    {513, 10, 2},
      {10, 1024, 2},   {1025, 10, 3},   {1680, 1216, 4}, {2400, 1600, 5},  {4000, 6000, 12},
  };
  for (const Case &c : cases) EXPECT_EQ(ebp_measuring_factor(c.width, c.height), c.factor) << c.width << " x " << c.height;
}

// Planes of 5 x 3 whose samples are given per channel in row order.
EbpIntPlanes planes_of(const std::vector<std::int16_t> &r, const std::vector<std::int16_t> &g,
                       const std::vector<std::int16_t> &b) {
  EbpIntPlanes p = ebp_int_planes_new(5, 3);
  for (std::size_t i = 0; i < 15; ++i) {
    p.planes[0][i] = r[i];
    p.planes[1][i] = g[i];
    p.planes[2][i] = b[i];
  }
  return p;
}

TEST(EbpMeasuringScale, ShrinkAveragesWholeBlocksToTheNearestLevel) {
  // Blocks of 2 x 2; the fifth column and the third row make no whole block
  // and are left out, whatever they hold.
  const EbpIntPlanes p = planes_of(
      // red: means 10.75 and 10.25 levels
      {160, 176, 160, 160, 4000,  //
       176, 176, 160, 176, 4000,  //
       4000, 4000, 4000, 4000, 4000},
      // green: a mean of exactly half a level rounds up, one of a quarter down
      {160, 176, 0, 8, 0,  //
       160, 176, 0, 8, 0,  //
       0, 0, 0, 0, 0},
      // blue: samples above the 8-bit range read as level 255, below 0 as 0
      {4095, 4095, -64, -64, 0,  //
       4095, 4095, 0, 0, 0,       //
       0, 0, 0, 0, 0});
  const EbpIntPlanes s = ebp_shrink_planes(p, 2);
  ASSERT_EQ(s.width, 2u);
  ASSERT_EQ(s.height, 1u);
  ASSERT_EQ(s.pixels, 2u);
  EXPECT_EQ(s.planes[0][0], 11 * 16);
  EXPECT_EQ(s.planes[0][1], 10 * 16);
  EXPECT_EQ(s.planes[1][0], 11 * 16);
  EXPECT_EQ(s.planes[1][1], 0);
  EXPECT_EQ(s.planes[2][0], 255 * 16);
  EXPECT_EQ(s.planes[2][1], 0);
}

TEST(EbpMeasuringScale, FactorOneOrLargerThanASideKeepsThePlanes) {
  const EbpIntPlanes p = ebp_testing::random_int_planes(5, 3, 7);
  for (const std::uint64_t factor : {0u, 1u, 4u}) {
    const EbpIntPlanes s = ebp_shrink_planes(p, factor);
    EXPECT_EQ(s.width, 5u) << factor;
    EXPECT_EQ(s.height, 3u) << factor;
    EXPECT_EQ(s.planes, p.planes) << factor;
  }
}

}  // namespace
}  // namespace korvel
