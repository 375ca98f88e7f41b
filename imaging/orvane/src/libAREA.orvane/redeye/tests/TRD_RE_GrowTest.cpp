/*
 * Grows regions from a seed pixel over small synthetic images and checks which pixels join, in
 * what order and with what statistics. Grown binds a grower to its parameters, image and mask; a
 * test then adjusts limits or reference colours and calls Grow before it reads any results. The
 * mask carries the state of each pixel: 0 for untouched, queuedMark for looked at and regionMark
 * for part of the region. In the grower's entries the region comes first and the pending list
 * follows it.
 */
#include "TRD_RE_Grow.h"

#include <gtest/gtest.h>

#include <vector>

#include "RE_DetectFixtures.h"

namespace {

using namespace re_detect_fixtures;

// Owns everything the grower is given. Members are destroyed in reverse order, so the grower,
// declared last, goes while its image, mask and parameters still exist.
struct Grown {
  std::unique_ptr<RE_Parameters> parameters;
  std::unique_ptr<JImage16> image;
  std::unique_ptr<JImage8> mask;
  TRD_RE_Grow grower;

  Grown(std::unique_ptr<RE_Parameters> set, std::unique_ptr<JImage16> img, std::int32_t capacity)
      : parameters(std::move(set)), image(std::move(img)), mask(mask8(image->width, image->height)) {
    EXPECT_EQ(grower.Init(image.get(), mask.get(), capacity, parameters.get()), 0);
    grower.regionMark = 128;
    grower.queuedMark = 1;
  }
};

TEST(TRD_RE_GrowTest, SeedWhoseNeighboursAreAllRejectedIsTheRegionAlone) {
  auto image = rgbImage(5, 5, 128, 128, 128);
  setPixel(*image, 3, 3, 200, 20, 20);
  Grown g(parameters(true), std::move(image), 20);
  // With a Y of -1 the seed pixel's own colour is used and the two values after it are ignored.
  g.grower.Grow(3, 3, -1, 0, 0);
  EXPECT_EQ(g.grower.size, 1);
  EXPECT_EQ(g.grower.aspect, 0.0);
  EXPECT_EQ(g.grower.fit, 0.0);
  EXPECT_EQ(g.grower.Find_Best_Area(nullptr), 1);
  EXPECT_EQ(g.mask->at(3, 3), 128);
  // Every neighbour was looked at once and never again.
  for (int y = 2; y <= 4; ++y)
    for (int x = 2; x <= 4; ++x) {
      if (x == 3 && y == 3) continue;
      EXPECT_EQ(g.mask->at(x, y), 1) << x << "," << y;
    }
  // This pixel is two steps from the seed. Neighbours are queued only around pixels that joined,
  // so it was not reached.
  EXPECT_EQ(g.mask->at(1, 1), 0);
  EXPECT_EQ(g.grower.maxSatX, 3);
  EXPECT_EQ(g.grower.maxSatY, 3);
}

TEST(TRD_RE_GrowTest, CapacityOfOneOrLessKeepsTheSeedAlone) {
  // Zero and negative capacities must act like 1: the seed still gets its entry, and its
  // neighbours are marked but not listed.
  for (std::int32_t capacity : {1, 0, -5}) {
    Grown g(parameters(), rgbImage(6, 6, 200, 20, 20), capacity);
    g.grower.Grow(3, 3, -1, 0, 0);
    EXPECT_EQ(g.grower.size, 1) << capacity;
    EXPECT_EQ(g.grower.listCount, 0) << capacity;
    EXPECT_EQ(g.mask->at(2, 2), 1) << capacity;  // queued, never added
    EXPECT_EQ(g.grower.Find_Best_Area(""), 1) << capacity;
    RE_RowTable<std::int32_t> table;
    g.grower.Export_Pixels(table);
    // Rows 1 and 2 of the exported table hold x and y, with one column per pixel. The assertion
    // keeps At from being called on a table without that column.
    ASSERT_TRUE(table.Contains(3, 1)) << capacity;
    EXPECT_EQ(table.At(1, 1), 3);
    EXPECT_EQ(table.At(2, 1), 3);
  }
}

TEST(TRD_RE_GrowTest, EqualRatiosAreAddedInTheOrderTheyWereQueued) {
  Grown g(parameters(), rgbImage(6, 6, 200, 20, 20), 4);
  g.grower.Grow(3, 3, -1, 0, 0);
  ASSERT_EQ(g.grower.size, 4);
  // One colour everywhere makes every ratio 0. The seed's neighbours are queued row by row from
  // the top left, and the pixels queued around (2,2) once it joins wait behind (3,2) and (4,2), so
  // these fill the four places.
  const std::int16_t expected[4][2] = {{3, 3}, {2, 2}, {3, 2}, {4, 2}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(g.grower.entries[k].x, expected[k][0]) << k;
    EXPECT_EQ(g.grower.entries[k].y, expected[k][1]) << k;
    EXPECT_EQ(g.grower.entries[k].value, 0) << k;
  }
}

TEST(TRD_RE_GrowTest, RatioAtTheLimitIsRejectedUnlessThereIsNoThreshold) {
  auto image = rgbImage(3, 1, 180, 40, 40);
  setPixel(*image, 1, 1, 220, 10, 10);
  auto set = parameters();
  // The limit under test depends on the ratio of pixel (2,1), so a probe with the same colours,
  // seed and references measures it first instead of a number being written down here.
  TRD_RE_Grow probe;
  auto probeMask = mask8(3, 1);
  ASSERT_EQ(probe.Init(image.get(), probeMask.get(), 5, set.get()), 0);
  probe.Set_Reference_Y(60);
  probe.Set_Reference_H(130);
  probe.Set_Reference_S(40);
  probe.Grow(1, 1, -1, 0, 0);
  const std::int32_t ratio = probe.Calculate_Color_Distance_Ratio_Int(2, 1);
  ASSERT_GT(ratio, 0);

  struct Case {
    std::int16_t noThreshold;
    // The limit itself is excluded: a ratio equal to it leaves the seed alone, and one more lets
    // the pixel in. Pixel 3 has the same colour as pixel 2, so both join or neither does and the
    // size is 1 or 3.
    std::int32_t limit;
    std::int32_t size;
  } cases[] = {{0, ratio, 1}, {0, ratio + 1, 3}, {1, ratio, 3}};
  for (const Case &c : cases) {
    Grown g(parameters(), rgbImage(3, 1, 180, 40, 40), 5);
    setPixel(*g.image, 1, 1, 220, 10, 10);
    g.grower.Set_Reference_Y(60);
    g.grower.Set_Reference_H(130);
    g.grower.Set_Reference_S(40);
    g.grower.noThreshold = c.noThreshold;
    g.grower.ratioLimit = c.limit;
    g.grower.Grow(1, 1, -1, 0, 0);
    EXPECT_EQ(g.grower.size, c.size) << c.noThreshold << " " << c.limit;
  }
}

TEST(TRD_RE_GrowTest, TableRejectionHoldsEvenWithoutThreshold) {
  auto image = rgbImage(3, 3, 128, 128, 128);
  setPixel(*image, 2, 2, 200, 20, 20);
  Grown g(parameters(true), std::move(image), 9);
  g.grower.noThreshold = 1;
  // A ratio of -1 marks a pixel that the table rejects. It is kept apart from the threshold, so
  // noThreshold does not let it in.
  EXPECT_EQ(g.grower.Calculate_Color_Distance_Ratio_Int(1, 1), -1);
  g.grower.Grow(2, 2, -1, 0, 0);
  EXPECT_EQ(g.grower.size, 1);
}

TEST(TRD_RE_GrowTest, RegionThatGrewOutIsWholeAndItsStatisticsCoverIt) {
  // The capacity of 50 is far above the 9 pixels, so growth ends because no neighbours are left.
  Grown g(parameters(), rgbImage(3, 3, 200, 20, 20), 50);
  g.grower.noThreshold = 1;
  g.grower.Grow(2, 2, -1, 0, 0);
  ASSERT_EQ(g.grower.size, 9);
  EXPECT_EQ(g.grower.Find_Best_Area(nullptr), 9);
  EXPECT_DOUBLE_EQ(g.grower.meanX, 2.0);
  EXPECT_DOUBLE_EQ(g.grower.meanY, 2.0);
  // The x values 1, 2 and 3 occur three times each, so the squared deviations sum to 6. Dividing
  // by 9 rather than 8 makes this the variance of the whole region, not a sample estimate.
  EXPECT_DOUBLE_EQ(g.grower.varX, 6.0 / 9.0);
  EXPECT_EQ(g.grower.minX, 1);
  EXPECT_EQ(g.grower.maxY, 3);
  EXPECT_NEAR(g.grower.sigmaYhs[0], 0.0, 1e-6);
  EXPECT_NEAR(g.grower.aspect, 1.0, 1e-12);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(g.mask->at(x, y), 128);
}

TEST(TRD_RE_GrowTest, GivenSeedColourReplacesTheSeedPixelsOwnUnlessYIsMinusOne) {
  // -1.5 selects the pixel's own colour just as -1 does, while 30 brings the given colour into
  // use.
  for (double y : {-1.0, -1.5, 30.0}) {
    Grown g(parameters(), rgbImage(4, 4, 200, 20, 20), 3);
    g.grower.Grow(2, 2, y, 100, 50);
    if (y == 30.0) {
      // The fixed-point form of the seed colour is scaled by 1024.
      EXPECT_EQ(g.grower.seedFixed[0], 30 * 1024);
      EXPECT_EQ(g.grower.seedFixed[2], 50 * 1024);
    } else {
      // The saturation of (200, 20, 20) is 100 * (200 - 20) / 200 = 90, not the 50 that was
      // passed.
      EXPECT_NEAR(g.grower.seedYhs[2], 180.0 * 100 / 200, 1e-9) << y;
    }
  }
}

TEST(TRD_RE_GrowTest, FastMergeMatchesThePlainOne) {
  for (unsigned seed : {1u, 2u, 3u}) {
    std::vector<RE_GrowEntry> order[2];
    std::int32_t sizes[2];
    for (int fast = 0; fast < 2; ++fast) {
      auto set = parameters();
      set->UseMMX = static_cast<std::int16_t>(fast);
      auto image = randomImage<std::int16_t>(24, 20, 3, 255, seed);
      // Only the first plane is changed, from 0..255 to 128..255. Both passes of the inner loop
      // use the same seed and so the same image.
      for (int i = 0; i < image->planeSamples; ++i) image->samples[i] = static_cast<std::int16_t>(128 + image->samples[i] / 2);
      Grown g(std::move(set), std::move(image), 200);
      g.grower.Set_Reference_Y(40);
      g.grower.Set_Reference_H(100);
      g.grower.Set_Reference_S(20);
      g.grower.Set_Delta_Y(10);
      g.grower.Set_Delta_H(15);
      g.grower.Set_Delta_S(20);
      g.grower.Set_Ratio(3.0);
      g.grower.Grow(12, 10, -1, 0, 0);
      sizes[fast] = g.grower.size;
      // Copies the region and the list behind it, so the comparison also covers pixels still
      // waiting and not just those that joined.
      order[fast].assign(g.grower.entries, g.grower.entries + g.grower.size + g.grower.listCount);
    }
    ASSERT_EQ(sizes[0], sizes[1]) << seed;
    ASSERT_GT(sizes[0], 5) << seed;
    ASSERT_EQ(order[0].size(), order[1].size());
    for (std::size_t k = 0; k < order[0].size(); ++k) {
      EXPECT_EQ(order[0][k].value, order[1][k].value) << seed << " " << k;
      EXPECT_EQ(order[0][k].x, order[1][k].x) << seed << " " << k;
      EXPECT_EQ(order[0][k].y, order[1][k].y) << seed << " " << k;
    }
    // The pending list stays sorted.
    for (std::size_t k = sizes[0] + 1; k < order[0].size(); ++k) EXPECT_LE(order[0][k - 1].value, order[0][k].value);
  }
}

TEST(TRD_RE_GrowTest, ZeroDeltaAndBadSeedGiveDefinedResults) {
  Grown g(parameters(), rgbImage(4, 4, 200, 20, 20), 5);
  g.grower.Set_Delta_Y(0);
  // A delta of 0 has no finite reciprocal, but the stored inverse must still be positive.
  EXPECT_GT(g.grower.inverseDelta[0], 0);
  // The seed lies outside the 4 by 4 image, so not even the seed becomes an entry.
  g.grower.Grow(9, 9, -1, 0, 0);
  EXPECT_EQ(g.grower.size, 0);
  TRD_RE_Grow unbound;
  unbound.Grow(1, 1, -1, 0, 0);
  EXPECT_EQ(unbound.size, 0);
  // Find_Best_Area answers 1 even when nothing was grown, so its result alone does not prove that
  // there is a region.
  EXPECT_EQ(unbound.Find_Best_Area(nullptr), 1);
}

}  // namespace
