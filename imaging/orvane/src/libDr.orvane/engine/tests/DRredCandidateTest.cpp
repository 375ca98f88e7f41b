/*
 * Follows red-eye candidates from the pixel test to the sorted list. A pixel is judged by its red
 * ratio and scored; a candidate gathers pixels through reset, add and finish, which give it a
 * centre, bounds, a mean score and an eccentricity. The list functions then weigh candidates
 * against each other as a pair of eyes, keep the best and sort them. The ratio histogram and the
 * region growing are tested on small planar images, and the growing test runs the whole chain from
 * classified pixels to a finished candidate.
 */
#include "DRredCandidate.h"
#include "DRstatus.h"
#include "DRtestPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace DRredCandidateTestFile {

DRredEyeSettings settings() {
  DRredEyeSettings s{};
  s.redRatio = s.adjRedRatio = 1.6f;
  s.centerWt = 1;
  return s;
}

TEST(DRredCandidate, PureRedAndGrey) {
  const DRredEyeSettings s = settings();
  for (double ratio : {1.0, 1.6, 3.0}) EXPECT_EQ(DRredPixelTest(ratio, 0, 255, 255, 0, 0), 1) << ratio;
  EXPECT_DOUBLE_EQ(DRredScore(&s, 0, 255, 255, 0, 0), 1.0);
  EXPECT_EQ(DRredPixelTest(1.0, 0, 255, 128, 128, 128), 0);
  EXPECT_DOUBLE_EQ(DRredScore(&s, 0, 255, 128, 128, 128), 0.0);
  EXPECT_DOUBLE_EQ(DRredScore(&s, 0, 255, 0, 0, 0), 0.0);
  EXPECT_EQ(DRredPixelTest(1.6, 0, 255, 200, 0, 100), 1);  // purplish red, still within the hue bounds
  // 150 against 100 is just short of the demanded 1.6.
  EXPECT_EQ(DRredPixelTest(1.6, 0, 255, 150, 100, 100), 0);  // ratio 1.5
}

// Builds a candidate from listed pixels in the order the functions need: reset, add, finish. The
// settings are static because the returned candidate keeps a pointer to them.
DRredCandidate grown(const std::vector<std::pair<int, int>>& pixels, int32_t inRectangle) {
  static const DRredEyeSettings s = settings();
  DRredCandidate c;
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  c.settings = &s;
  c.width = c.height = 20;
  c.inRectangle = inRectangle;
  DRcandidateReset(&c);
  for (auto [x, y] : pixels) DRcandidateAdd(&c, x, y, 0.5);
  DRcandidateFinish(&c);
  return c;
}

TEST(DRredCandidate, ShapeTest) {
  std::vector<std::pair<int, int>> line, square, ellipse, four{{1, 1}, {2, 1}, {1, 2}, {2, 3}};
  // Six pixels in a row have eccentricity 1 and the 3 x 3 square has 0. In a rectangle request
  // both are turned down, and so are the four loose pixels.
  for (int i = 0; i < 6; ++i) line.push_back({i, 3});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) square.push_back({x, y});
  // This is the ellipse with half axes 5 and 3, moved to the centre (8, 8), so its columns run
  // from 3 to 13.
  for (int y = -3; y <= 3; ++y)
    for (int x = -5; x <= 5; ++x)
      if (x * x * 9 + y * y * 25 <= 225) ellipse.push_back({x + 8, y + 8});
  const DRredCandidate few = grown(four, 1);
  EXPECT_EQ(DRcandidateShapeOk(&few), 0);
  const DRredCandidate l = grown(line, 1);
  EXPECT_NEAR(l.eccentricity, 1.0, 1e-12);
  EXPECT_EQ(DRcandidateShapeOk(&l), 0);
  const DRredCandidate q = grown(square, 1);
  EXPECT_EQ(q.eccentricity, 0.0);
  EXPECT_EQ(DRcandidateShapeOk(&q), 0);
  const DRredCandidate e = grown(ellipse, 1);
  EXPECT_GT(e.eccentricity, 0.5);
  EXPECT_LT(e.eccentricity, 0.89);
  EXPECT_EQ(DRcandidateShapeOk(&e), 1);
  EXPECT_EQ(e.centreX, 8);
  EXPECT_EQ(e.minX, 3);
  EXPECT_EQ(e.maxX, 13);
  // A point request takes any shape.
  const DRredCandidate clicked = grown(line, 0);
  EXPECT_EQ(DRcandidateShapeOk(&clicked), 1);
}

TEST(DRredCandidate, ResetKeepsTheMeanScore) {
  DRredCandidate c = grown({{1, 1}, {2, 2}}, 0);
  EXPECT_DOUBLE_EQ(c.meanScore, 0.5);
  DRcandidateReset(&c);
  EXPECT_EQ(c.count, 0);
  // The bounds start inverted, the minimum at the width of 20 and the maximum at 0, so that the
  // first added pixel sets them.
  EXPECT_EQ(c.minX, 20);
  EXPECT_EQ(c.maxY, 0);
  EXPECT_DOUBLE_EQ(c.meanScore, 0.5);
}

// Fills in only what the list functions look at here; settings and image stay null, so such a
// candidate is not for growing.
DRredCandidate scored(int32_t count, double mean, int32_t cx, int32_t cy) {
  DRredCandidate c;
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  c.count = count;
  c.meanScore = mean;
  c.centreX = cx;
  c.centreY = cy;
  return c;
}

TEST(DRredCandidate, PairWeighting) {
  DRredCandidate list[kDRcandidateCount];
  DRcandidatesClear(list, kDRcandidateCount);
  list[0] = scored(20, 0.8, 10, 10);
  list[1] = scored(15, 0.6, 40, 12);  // beside, three quarters the size
  list[2] = scored(20, 0.6, 11, 40);  // below
  list[3] = scored(40, 0.6, 0, 10);   // beside, twice the size
  list[4] = scored(20, 0.6, 20, 20);  // diagonal, to the right: 3 pi / 4 falls short of the bound
  list[5] = scored(20, 0.6, 0, 0);    // diagonal, to the left: pi / 4 is within it
  // Entry 0 is the reference and keeps its score. For the eyes beside it the size ratio counts: 15
  // / 20 = 0.75 leaves half of the score, and 20 / 40 = 0.5 leaves nothing.
  ASSERT_EQ(DRweighPairs(list, 0), kDRok);
  EXPECT_DOUBLE_EQ(list[4].meanScore, 0.0);
  EXPECT_DOUBLE_EQ(list[5].meanScore, 0.6);
  EXPECT_DOUBLE_EQ(list[0].meanScore, 0.8);
  EXPECT_DOUBLE_EQ(list[1].meanScore, 0.6 * 0.5);
  EXPECT_DOUBLE_EQ(list[2].meanScore, 0.0);
  EXPECT_DOUBLE_EQ(list[3].meanScore, 0.0);
}

TEST(DRredCandidate, ListKeepsTheBest) {
  DRredCandidate list[3];
  DRcandidatesClear(list, 3);
  for (int i = 0; i < 3; ++i) list[i] = scored(5, 0.5, i, 0);
  const DRredCandidate same = scored(9, 0.5, 7, 7), better = scored(9, 0.7, 7, 7);
  // An equal score does not push anything out; the newcomer must be better than the weakest entry.
  ASSERT_EQ(DRcandidateKeepBest(list, &same, 3), kDRok);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list[i].centreX, i);
  list[1].meanScore = 0.4;
  ASSERT_EQ(DRcandidateKeepBest(list, &better, 3), kDRok);
  EXPECT_EQ(list[1].centreX, 7);

  ASSERT_EQ(DRcandidateRemove(list, 0, 3), kDRok);
  // The last entry moves into the gap and its old slot is cleared, so removal does not keep the
  // order.
  EXPECT_EQ(list[0].centreX, 2);
  EXPECT_EQ(list[2].count, 0);

  DRredCandidate sortable[4];
  DRcandidatesClear(sortable, 4);
  sortable[0] = scored(5, 0.2, 0, 0);
  sortable[1] = scored(5, 0.9, 1, 0);
  sortable[2] = scored(5, 0.5, 2, 0);
  int32_t count = 4;
  // The count goes in as the number of slots and comes back as the number of entries with a score,
  // best first. The empty fourth slot drops out.
  ASSERT_EQ(DRcandidateSort(sortable, 1, 2, &count), kDRok);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(sortable[0].centreX, 1);
  EXPECT_EQ(sortable[1].centreX, 2);
  // Without a score these two no longer count, though their pixel counts are still 5.
  sortable[1].meanScore = 0;
  sortable[2].meanScore = 0;
  count = 4;
  ASSERT_EQ(DRcandidateSort(sortable, 0, 3, &count), kDRok);
  EXPECT_EQ(count, 1);
}

TEST(DRredCandidate, RatioHistogram) {
  // R, G, B planes of four pixels: ratios 2.0, overflow, 0 (black), overflow (G = B = 0).
  const int16_t image[] = {200, 255, 0, 9, 100, 10, 0, 0, 50, 10, 0, 0};
  // A bin is a hundredth of the ratio, so 2.0 falls into bin 200, and the last bin takes
  // everything from 5.0 up.
  int32_t h[kDRratioBins];
  ASSERT_EQ(DRredRatioHistogram(image, 4, 1, nullptr, h), kDRok);
  EXPECT_EQ(h[200], 1);
  EXPECT_EQ(h[500], 2);
  EXPECT_EQ(h[0], 1);
  int32_t sum = -1;
  ASSERT_EQ(DRhistogramSum(h, kDRratioBins, 100, 500, &sum), kDRok);
  EXPECT_EQ(sum, 1);  // never the overflow bin
  EXPECT_EQ(DRhistogramSum(h, kDRratioBins, 300, 501, &sum), kDRlineRegion);
  double ratio = 0;
  // The walk goes down from the overflow bin until the total exceeds the wanted count. The 2
  // overflow pixels do not exceed 2, and bin 200 makes it 3, so the ratio is 2.0. For 4 the total
  // of 4 is never exceeded, the walk ends at bin -1, and that gives -0.01.
  ASSERT_EQ(DRratioAtTopCount(h, 2, &ratio), kDRok);
  EXPECT_DOUBLE_EQ(ratio, 2.0);
  ASSERT_EQ(DRratioAtTopCount(h, 4, &ratio), kDRok);
  EXPECT_DOUBLE_EQ(ratio, -0.01);
  // The rectangle is left, top, width and height, unlike the edge form used for regions. It covers
  // pixels 1 and 2; the later one needs columns 3 and 4 of an image 4 wide and is refused.
  const int32_t rect[] = {1, 0, 2, 1};
  ASSERT_EQ(DRredRatioHistogram(image, 4, 1, rect, h), kDRok);
  EXPECT_EQ(h[500], 1);
  EXPECT_EQ(h[0], 1);
  const int32_t outside[] = {3, 0, 2, 1};
  EXPECT_EQ(DRredRatioHistogram(image, 4, 1, outside, h), kDRbadArgument);
}

TEST(DRredCandidate, GrowingRegions) {
  // A 6 x 4 red patch in a 12 x 10 image, the rest grey.
  const int32_t w = 12, h = 10, n = w * h;
  std::vector<int16_t> image(3 * n, 100);
  // The patch has the ratio 250 / 20 = 12.5 and the grey around it 1.0, so the classifier marks
  // exactly its 24 pixels.
  for (int y = 3; y < 7; ++y)
    for (int x = 2; x < 8; ++x) image[y * w + x] = 250, image[n + y * w + x] = 20, image[2 * n + y * w + x] = 20;
  DRredEyeSettings s = settings();
  DRtestPlane red(w, h), region(w, h), frontier(w, h);
  ASSERT_EQ(DRclassifyRedPixels(&s, 0, 255, image.data(), red.p), kDRok);
  EXPECT_EQ(red.count(), 24);
  DRredCandidate c;
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  c.settings = &s;
  c.image = image.data();
  c.low = 0;
  c.high = 255;
  c.width = w;
  c.height = h;
  c.inRectangle = 1;
  ASSERT_EQ(DRgrowCandidate(region.p, red.p, frontier.p, 4, 4, DRgrowAll, &c), kDRok);
  EXPECT_EQ(c.count, 24);
  EXPECT_EQ(region.count(), 24);
  EXPECT_EQ(red.count(), 0);  // taken over by the region
  EXPECT_GT(c.meanScore, 0.5);
  EXPECT_EQ(DRcandidateShapeOk(&c), 1);
  DRtestPlane final(w, h);
  // The second growth starts at the best pixel of the first and draws from the region just found,
  // not from the image's red pixels. On an even patch it keeps all 24.
  ASSERT_EQ(DRgrowCandidate(final.p, region.p, frontier.p, c.bestX, c.bestY, DRgrowSimilar, &c), kDRok);
  EXPECT_EQ(final.count(), 24);
}

} // namespace DRredCandidateTestFile
