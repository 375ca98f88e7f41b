/*
 * Checks three ways of replacing masked pixels from their surroundings: inverse-distance filling
 * in passes, filling along the best-scoring direction, and filling along lines from both sides of
 * a stroke. Images supplies planar source and target buffers; a test marks the defect in a
 * DRtestPlane, runs a fill and reads the target. The line fill needs a job set up by
 * DRlineFillJobInit and then runs as a callback of DRplaneForEach, whose status passes on a
 * failure.
 */
#include "DRfill.h"
#include "DRstatus.h"
#include "DRtestPlane.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Images {
  int32_t w, h;
  std::vector<int16_t> source, target;
  // The target is copied at construction, and set() changes only the source. Tests that need both
  // to agree after drawing copy the source again.
  Images(int32_t width, int32_t height, int16_t value) : w(width), h(height), source(3 * width * height, value) {
    target = source;
  }
  void set(int32_t x, int32_t y, int16_t v) {
    for (int b = 0; b < 3; ++b) source[b * w * h + y * w + x] = v;
  }
};

TEST(DRfillInverseDistance, SpeckFilledInOnePass) {
  Images img(9, 9, 40);
  img.set(4, 4, 250);
  DRtestPlane mask(9, 9), next(9, 9);
  DRplaneSetBit(mask.p, 4, 4, 1);
  DRfillParams p{img.source.data(), img.target.data(), 0, 255, mask.p, next.p, nullptr, nullptr, 9, 9, 5, 5, 6, 3, 0, 0, 0};
  ASSERT_EQ(DRfillInverseDistance(&p), 0);
  EXPECT_EQ(p.passes, 1);
  // Results are read through p.target, the pointer the fill leaves in the struct, and not through
  // img.target.
  EXPECT_EQ(p.target[4 * 9 + 4], 40);
  EXPECT_EQ(p.target[2 * 81 + 4 * 9 + 4], 40);
}

TEST(DRfillInverseDistance, LargeDefectFilledFromTheRimOverPasses) {
  Images img(12, 12, 80);
  DRtestPlane mask(12, 12), next(12, 12);
  DRplaneFillRect(mask.p, 3, 3, 8, 8, 1);
  for (int32_t y = 3; y <= 8; ++y)
    for (int32_t x = 3; x <= 8; ++x) img.set(x, y, 0);
  // With a 3 x 3 window, an inner pixel of the 6 x 6 block sees only marked neighbours, while a
  // pixel in the middle of an edge sees 3 clean ones and just meets the quorum of 3. The fill must
  // therefore work inwards from the rim over several passes.
  DRfillParams p{img.source.data(), img.target.data(), 0, 255, mask.p, next.p, nullptr, nullptr, 12, 12, 3, 3, 3, 3, 0, 0, 0};
  ASSERT_EQ(DRfillInverseDistance(&p), 0);
  EXPECT_GT(p.passes, 1);
  for (int32_t y = 3; y <= 8; ++y)
    for (int32_t x = 3; x <= 8; ++x) ASSERT_EQ(p.target[y * 12 + x], 80) << x << "," << y;
  // A quorum no window reaches ends the first pass with nothing filled.
  Images again(12, 12, 80);
  DRtestPlane mask2(12, 12), next2(12, 12);
  DRplaneFillRect(mask2.p, 3, 3, 8, 8, 1);
  again.set(5, 5, 0);
  DRfillParams q{again.source.data(), again.target.data(), 0, 255, mask2.p, next2.p, nullptr, nullptr, 12, 12, 3, 3, 10, 10, 0, 0, 0};
  ASSERT_EQ(DRfillInverseDistance(&q), 0);
  EXPECT_EQ(q.passes, 1);
  // The target held 80 here, as set() touched only the source, so the 0 shows that an unfilled
  // pixel takes its source value. Stopping without progress is not an error, unlike the oversized
  // window below.
  EXPECT_EQ(q.target[5 * 12 + 5], 0);
  q.windowWidth = 23;
  EXPECT_EQ(DRfillInverseDistance(&q), kDRbadArgument);
}

TEST(DRfillInverseDistance, EdgeDefectUsesTheBorderQuorum) {
  Images img(6, 6, 20);
  img.set(0, 0, 200);
  DRtestPlane mask(6, 6), next(6, 6);
  DRplaneSetBit(mask.p, 0, 0, 1);
  // A corner pixel has just 3 neighbours inside the image: too few for the quorum of 8, enough for
  // the border quorum of 3.
  DRfillParams p{img.source.data(), img.target.data(), 0, 255, mask.p, next.p, nullptr, nullptr, 6, 6, 3, 3, 8, 3, 0, 0, 0};
  ASSERT_EQ(DRfillInverseDistance(&p), 0);
  EXPECT_EQ(p.target[0], 20);
}

TEST(DRfillDirectional, HorizontalScratchFilledAcrossIt) {
  Images img(7, 5, 0);
  for (int32_t x = 0; x < 7; ++x) {
    img.set(x, 1, 10);
    img.set(x, 2, 250);
    img.set(x, 3, 30);
  }
  img.target = img.source;
  DRtestPlane mask(7, 5);
  // The whole of row 2 is masked, so a horizontal search meets no clean pixel. The other
  // directions reach 10 above and 30 below, which average to 20.
  DRplaneFillRect(mask.p, 0, 2, 6, 2, 1);
  ASSERT_EQ(DRfillDirectional(img.source.data(), 7, 5, 0, mask.p, img.target.data()), 0);
  EXPECT_EQ(img.target[2 * 7 + 3], 20);
  EXPECT_EQ(DRfillDirectional(img.source.data(), 7, 5, 0, nullptr, img.target.data()), kDRnoPlane);
  // Every direction runs off the image: the pixel keeps its value.
  DRtestPlane full(7, 5, 1);
  Images all(7, 5, 55);
  ASSERT_EQ(DRfillDirectional(all.source.data(), 7, 5, 9, full.p, all.target.data()), 0);
  EXPECT_EQ(all.target[10], 55);
}

TEST(DRfillDirectional, EqualScoresKeepTheEarlierDirection) {
  Images img(5, 5, 0);
  // Opposite neighbours are equal in every direction, so the scores tie, while the different
  // values 10, 30 and 0 reveal which direction was used.
  img.set(1, 2, 10);  // left
  img.set(3, 2, 10);  // right
  img.set(2, 1, 30);  // up
  img.set(2, 3, 30);  // down
  img.target = img.source;
  DRtestPlane mask(5, 5);
  DRplaneSetBit(mask.p, 2, 2, 1);
  // Horizontal and vertical both score 0 (the diagonals too); horizontal wins.
  ASSERT_EQ(DRfillDirectional(img.source.data(), 5, 5, 7, mask.p, img.target.data()), 0);
  EXPECT_EQ(img.target[12], 10);
  ASSERT_EQ(DRfillDirectional(img.source.data(), 5, 5, 0, mask.p, img.target.data()), 0);
  EXPECT_EQ(img.target[12], 0);  // anti-diagonal next: corners are 0
}

TEST(DRfillAlongLines, Tables) {
  // Rows of 256 offsets stand 22.5 degrees apart, so row 7 is 157.5 degrees. Entry i belongs to
  // step i + 1: entry 4 holds 5 and entry 9 holds 10.
  const int16_t *xs = nullptr, *ys = nullptr;
  ASSERT_EQ(DRlineFillTables(&xs, &ys), 0);
  // 0 degrees, 90 degrees, 45 degrees (the tangent form) and 157.5 degrees.
  EXPECT_EQ(xs[0 * 256 + 4], 5);
  EXPECT_EQ(ys[0 * 256 + 4], 0);
  EXPECT_EQ(xs[4 * 256 + 4], 0);
  EXPECT_EQ(ys[4 * 256 + 4], 5);
  EXPECT_EQ(xs[2 * 256 + 9], 10);
  EXPECT_EQ(ys[2 * 256 + 9], 10);
  EXPECT_EQ(xs[7 * 256 + 0], -1);
  EXPECT_EQ(ys[7 * 256 + 0], 1);  // R(tan x 1) = -1, both negated for a negative tangent
}

TEST(DRfillAlongLines, StrokeFilledFromBothSides) {
  Images img(15, 15, 60);
  DRtestPlane mask(15, 15);
  DRplaneFillRect(mask.p, 7, 3, 7, 11, 1);  // a vertical stroke one pixel wide
  for (int32_t y = 3; y <= 11; ++y) img.set(7, y, 250);
  img.target = img.source;
  DRlineFillJob job;
  ASSERT_EQ(DRlineFillJobInit(&job, img.target.data(), img.source.data(), mask.p, 15, 15, 2), 0);
  // The job is handed to the callback by address, so it must be initialised first and outlive this
  // call.
  ASSERT_EQ(DRplaneForEach(mask.p, 1, DRfillAlongLines, &job), 0);
  for (int32_t y = 3; y <= 11; ++y) ASSERT_EQ(img.target[y * 15 + 7], 60) << y;
}

TEST(DRfillAlongLines, NoUsableSampleFails) {
  Images img(4, 4, 60);
  DRtestPlane mask(4, 4, 1);
  DRlineFillJob job;
  ASSERT_EQ(DRlineFillJobInit(&job, img.target.data(), img.source.data(), mask.p, 4, 4, 2), 0);
  // With every pixel masked there is no clean sample to use. The line fill reports that as an
  // error, where DRfillDirectional keeps the old value and succeeds.
  EXPECT_EQ(DRplaneForEach(mask.p, 1, DRfillAlongLines, &job), kDRbadArgument);
}

} // namespace
