/*
 * Runs labelRegionsBySize on small maps whose regions can be counted by eye, then on a random map
 * checked against a separate flood fill. The function rewrites the map in place, replacing values
 * with region numbers, 1 for the largest, and sets pixels of dropped regions to 0. Its two numbers
 * are the smallest area to keep and a limit on numbering. The result counts 0 as well, so it is
 * one more than the highest region number.
 */
#include "labelRegionsBySize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// values is read row by row from the top left and needs at least w * h entries, since the size of
// the vector is not checked.
std::unique_ptr<JImage16> mapOf(std::int32_t w, std::int32_t h, const std::vector<int> &values) {
  std::unique_ptr<JImage16> map(JImage16::create("map", w, h, 1, 255));
  for (std::int32_t i = 0; i < map->totalSamples; ++i) map->samples[i] = static_cast<std::int16_t>(values[i]);
  return map;
}

std::vector<int> samplesOf(const JImage16 &map) { return std::vector<int>(map.samples, map.samples + map.totalSamples); }

TEST(labelRegionsBySizeTest, RegionsOfEveryValueNumberedByDecreasingArea) {
  auto map = mapOf(6, 4, {0, 0, 0, 0, 0, 0,  //
                          0, 7, 7, 0, 3, 0,  //
                          0, 7, 7, 0, 3, 0,  //
                          0, 0, 0, 0, 0, 5});
  // Zero is an ordinary value on input, and here it forms the largest region. On output 0 means
  // dropped: the three kept regions give maxValue 3 and a result of 4.
  EXPECT_EQ(labelRegionsBySize(*map, 2, 10), 4);
  // Background 17 pixels, the 7s 4, the 3s 2; the lone 5 is below 2 pixels.
  EXPECT_EQ(samplesOf(*map), (std::vector<int>{1, 1, 1, 1, 1, 1,  //
                                               1, 2, 2, 1, 3, 1,  //
                                               1, 2, 2, 1, 3, 1,  //
                                               1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(map->maxValue, 3);
  EXPECT_EQ(map->levels, 4);
}

TEST(labelRegionsBySizeTest, DiagonalNeighboursJoinAndUShapesMerge) {
  auto diagonal = mapOf(3, 3, {9, 0, 0,  //
                               0, 9, 0,  //
                               0, 0, 9});
  EXPECT_EQ(labelRegionsBySize(*diagonal, 1, 10), 3);
  // The diagonal joins into one region of 3; the zeros on either side of it
  // touch diagonally across it too, so they are one region of 6.
  const std::vector<int> labels = samplesOf(*diagonal);
  EXPECT_EQ(labels[0], 2);
  EXPECT_EQ(labels[4], 2);
  EXPECT_EQ(labels[8], 2);
  EXPECT_EQ(labels[1], 1);
  EXPECT_EQ(labels[3], 1);
  EXPECT_EQ(labels[6], 1);
  // Two arms that only meet at the bottom are one region.
  auto u = mapOf(5, 3, {4, 0, 0, 0, 4,  //
                        4, 0, 0, 0, 4,  //
                        4, 4, 4, 4, 4});
  EXPECT_EQ(labelRegionsBySize(*u, 1, 10), 3);
  EXPECT_EQ(u->samples[0], 1);
  EXPECT_EQ(u->samples[4], 1);
  EXPECT_EQ(u->samples[1], 2);
}

TEST(labelRegionsBySizeTest, RegionLimit) {
  auto map = mapOf(4, 1, {1, 1, 2, 3});
  // The limit includes the number 0. A limit of 1 leaves no number for a region, and a limit of 2
  // leaves just number 1, for the pair of 1s.
  EXPECT_EQ(labelRegionsBySize(*map, 1, 1), 1);
  EXPECT_EQ(samplesOf(*map), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(map->maxValue, 0);
  auto two = mapOf(4, 1, {1, 1, 2, 3});
  EXPECT_EQ(labelRegionsBySize(*two, 1, 2), 2);
  EXPECT_EQ(samplesOf(*two), (std::vector<int>{1, 1, 0, 0}));
  auto none = mapOf(2, 1, {1, 2});
  // No region reaches 5 pixels, so everything becomes 0 and 0 is the one number in use.
  EXPECT_EQ(labelRegionsBySize(*none, 5, 10), 1);
  EXPECT_EQ(samplesOf(*none), (std::vector<int>{0, 0}));
}

TEST(labelRegionsBySizeTest, LargeRandomMapMatchesAFloodFill) {
  const std::int32_t w = 40, h = 30;
  std::vector<int> values(w * h);
  std::uint32_t seed = 11;
  // A fixed starting seed gives the same map on every run. Three values keep equal neighbours
  // common, so regions take irregular shapes.
  for (int &v : values) v = static_cast<int>(((seed = seed * 1103515245u + 12345u) >> 16) % 3);
  auto map = mapOf(w, h, values);
  // With a minimum of 1 nothing is dropped, and 1200 pixels can't make 30000 regions, so each
  // region must keep a number of its own.
  labelRegionsBySize(*map, 1, 30000);
  // Two pixels share a label exactly when a flood fill over equal values
  // joins them.
  std::vector<int> component(w * h, -1);
  int next = 0;
  for (int start = 0; start < w * h; ++start) {
    if (component[start] >= 0) continue;
    std::vector<int> stack{start};
    component[start] = next;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = at % w + dx, y = at / w + dy;
          // Column and row are tested separately. Adding offsets to the flat index instead would
          // join the end of one row to the start of the next.
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const int n = y * w + x;
          if (component[n] < 0 && values[n] == values[at]) {
            component[n] = next;
            stack.push_back(n);
          }
        }
    }
    ++next;
  }
  EXPECT_EQ(map->maxValue, next);
  // Comparing equality rather than labels avoids relying on numbering order, which differs between
  // the two methods. The steps of 7 and 13 take a sample of the 719,400 pairs.
  for (int a = 0; a < w * h; a += 7)
    for (int b = a + 1; b < w * h; b += 13)
      ASSERT_EQ(component[a] == component[b], map->samples[a] == map->samples[b]) << a << " " << b;
}

}  // namespace
