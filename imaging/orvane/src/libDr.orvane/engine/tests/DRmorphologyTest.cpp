/*
 * Exercises dilation, erosion, nearest-pixel search, row bridging and region growing on bit planes
 * small enough to count by hand. Results are read mainly as the number of set bits, with single
 * bits checked where the position matters. Growing moves pixels from the source plane into the
 * region, with a third plane as its work space, so a source is used up by a run and the three
 * planes must be distinct.
 */
#include "DRmorphology.h"
#include "DRstatus.h"
#include "DRtestPlane.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Plane = DRtestPlane;

TEST(DRmorphology, DilateAndErode) {
  Plane src(12, 9), dest(12, 9);
  // The corners are inclusive, so this is a 5 x 5 square of 25 pixels. A 3 x 3 block grows it to 7
  // x 7 = 49 and shrinks it to 3 x 3 = 9.
  DRplaneFillRect(src.p, 2, 2, 6, 6, 1);
  ASSERT_EQ(DRplaneDilate(dest.p, src.p, 1, 1, 1), 0);
  EXPECT_EQ(dest.count(), 25);
  ASSERT_EQ(DRplaneDilate(dest.p, src.p, 1, 3, 3), 0);
  EXPECT_EQ(dest.count(), 49);
  ASSERT_EQ(DRplaneErodeBlock(dest.p, src.p, 1, 3, 3), 0);
  EXPECT_EQ(dest.count(), 9);
  int32_t v = 0;
  DRplaneGetBit(dest.p, 4, 4, &v);
  EXPECT_EQ(v, 1);
  Plane line(12, 9);
  // Two rows are too thin for a 3 x 3 block to fit anywhere, so nothing is left.
  DRplaneFillRect(line.p, 0, 3, 11, 4, 1);
  ASSERT_EQ(DRplaneErodeBlock(dest.p, line.p, 1, 3, 3), 0);
  EXPECT_EQ(dest.count(), 0);
  // A plane cannot be dilated into itself.
  EXPECT_EQ(DRplaneDilate(src.p, src.p, 1, 3, 3), kDRnoPlane);
}

TEST(DRmorphology, NearestSet) {
  Plane p(10, 10);
  int32_t x = 5, y = 5;
  // The start pixel is set but does not count as its own neighbour, so the search reports -1.
  DRplaneSetBit(p.p, 5, 5, 1);
  DRplaneNearestSet(p.p, 3, &x, &y);
  EXPECT_EQ(x, -1);
  // Both pixels lie in the ring at distance 2; the ring is met from its upper rows down, so (7, 3)
  // wins over (3, 5).
  DRplaneSetBit(p.p, 3, 5, 1);  // centre row, left
  DRplaneSetBit(p.p, 7, 3, 1);  // row above, same ring
  x = 5, y = 5;
  DRplaneNearestSet(p.p, 3, &x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 3);
}

TEST(DRmorphology, ProfileBridging) {
  Plane row(8, 1);
  DRplaneSetBit(row.p, 2, 0, 1);
  const double w[8] = {1, 1, 1, 1, 1, 0, 1, 1};
  Plane out(8, 1);
  ASSERT_EQ(DRprofileBridgeRow(row.p, w, out.p), 0);
  // One added going backwards, the positive run filled going forwards.
  EXPECT_EQ(out.p->bits[0], 0x78);
}

TEST(DRmorphology, RegionGrow) {
  Plane src(8, 6), region(8, 6), frontier(8, 6);
  DRplaneFillRect(src.p, 1, 1, 3, 3, 1);
  // This pixel does not touch the square, so the growth leaves it in the source.
  DRplaneSetBit(src.p, 6, 5, 1);
  ASSERT_EQ(DRregionGrow(region.p, 1, src.p, 1, frontier.p, 2, 2, nullptr, nullptr), 0);
  EXPECT_EQ(region.count(), 9);
  EXPECT_EQ(src.count(), 1);  // the grown pixels were consumed
  EXPECT_EQ(frontier.count(), 0);
  EXPECT_EQ(DRregionGrow(region.p, 1, src.p, 1, region.p, 2, 2, nullptr, nullptr), kDRnoPlane);
  EXPECT_EQ(DRregionGrow(region.p, 1, src.p, 1, frontier.p, 8, 2, nullptr, nullptr), kDRoutside);
  // A rejecting test keeps the region to the seed's column.
  Plane src2(8, 6), region2(8, 6);
  DRplaneFillRect(src2.p, 1, 1, 3, 3, 1);
  // A test that returns 0 keeps a pixel out; only the three pixels of column 2 get in.
  auto column = [](void*, int32_t, int32_t, int32_t x, int32_t) -> int32_t { return x == 2 ? 1 : 0; };
  ASSERT_EQ(DRregionGrow(region2.p, 1, src2.p, 1, frontier.p, 2, 2, column, nullptr), 0);
  EXPECT_EQ(region2.count(), 3);
  // A negative result ends the growth and becomes its status. The seed (1, 1) is still set in
  // src2, since the column test had turned it down.
  auto stop = [](void*, int32_t, int32_t, int32_t, int32_t) -> int32_t { return -7; };
  EXPECT_EQ(DRregionGrow(region2.p, 1, src2.p, 1, frontier.p, 1, 1, stop, nullptr), -7);
}

} // namespace
