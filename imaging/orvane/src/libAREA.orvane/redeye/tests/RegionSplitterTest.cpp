/*
 * Builds small label planes in memory, hands them to a RegionSplitter and checks the lines it
 * draws, the contour it follows and the cuts it makes. In these planes 1 is the region under test
 * and 2 the background. prepare fills the splitter's planes and radii directly, so it has to run
 * before followContour or splitRegion is called. splitRegion answers through the same object:
 * zeros in cutMask mark the cut, and regionPlane shows whether the region has come apart.
 */
#include "RegionSplitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "IemTImage.h"

namespace {

// Calls value with zero-based (row, column), row by row. The result is a new plane, so a later
// write to it leaves the pixels that value read from unchanged.
IemTPlane<short> planeOf(std::int32_t rows, std::int32_t cols, const std::function<short(int, int)> &value) {
  IemTPlane<short> plane(rows, cols);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) plane.getRow(r)[c] = value(r, c);
  return plane;
}

// The splitter's planes for a label plane in which the background has a
// region number of its own: region numbers, boundaries
// (interior pixels 0) and a cut mask of 1s; the neck radius from the
// region's box and fill.
void prepare(RegionSplitter &splitter, const IemTPlane<short> &labels, std::int32_t region) {
  const std::int32_t rows = labels.getRows(), cols = labels.getCols();
  splitter.regionPlane = planeOf(rows, cols, [&](int r, int c) { return labels.getRow(r)[c]; });
  splitter.cutMask = planeOf(rows, cols, [](int, int) { return short(1); });
  splitter.boundaryPlane = planeOf(rows, cols, [&](int r, int c) -> short {
    const short v = labels.getRow(r)[c];
    // Edge pixels keep their number whatever surrounds them. Returning here also keeps the
    // neighbour loop below from reading row or column -1, or one past the end.
    if (r == 0 || c == 0 || r + 1 == rows || c + 1 == cols) return v;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        if (labels.getRow(r + dr)[c + dc] != v) return v;
    return 0;
  });
  // The box starts inside out, so the first pixel found sets all four limits. The region must
  // occur in labels: with no pixel the box stays inverted and the neck radius comes out negative.
  std::int32_t minR = rows, maxR = -1, minC = cols, maxC = -1, count = 0;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c)
      if (labels.getRow(r)[c] == region) {
        ++count;
        minR = std::min(minR, r), maxR = std::max(maxR, r), minC = std::min(minC, c), maxC = std::max(maxC, c);
      }
  const double fill = double(count) / ((maxC - minC + 1) * (maxR - minR + 1));
  // A region that fills more than half of its box gets 0.6 of the shorter extent, others 0.5, and
  // a third of the plane's shorter side is the cap. The dumbbell below spans 40 rows and 84
  // columns and is more than half full, so it gets 40 * 0.6 = 24, under its cap of 90 / 3 = 30.
  splitter.neckRadius =
      std::min(std::min(maxC - minC, maxR - minR) * (fill > 0.5 ? 0.6 : 0.5), std::min(rows, cols) * 0.3333333333333333);
  splitter.minArcSpan = 2 * splitter.neckRadius;
  splitter.neckRadiusSquared = splitter.neckRadius * splitter.neckRadius;
}

// 4-connected components of the non-zero pixels of region 1.
std::vector<int> components(const IemTPlane<short> &plane) {
  const std::int32_t rows = plane.getRows(), cols = plane.getCols();
  // One entry per pixel at r * cols + c. Pixels that are not 1 keep 0, and components are numbered
  // from 1 in scan order. Diagonal steps are left out because a drawn cut may itself advance
  // diagonally, as from (1,0) to (2,1), and a fill that took such steps could slip through it.
  std::vector<int> label(std::size_t(rows) * cols, 0);
  int next = 0;
  for (std::int32_t start = 0; start < rows * cols; ++start) {
    if (label[start] != 0 || plane.getRow(start / cols)[start % cols] != 1) continue;
    std::vector<std::int32_t> stack{start};
    label[start] = ++next;
    while (!stack.empty()) {
      const std::int32_t at = stack.back();
      stack.pop_back();
      const std::int32_t r = at / cols, c = at % cols;
      const std::int32_t around[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
      for (const auto &[nr, nc] : around) {
        if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
        const std::int32_t n = nr * cols + nc;
        // A pixel is labelled when it is pushed, not when it is popped, so it can't enter the
        // stack twice.
        if (label[n] == 0 && plane.getRow(nr)[nc] == 1) label[n] = next, stack.push_back(n);
      }
    }
  }
  return label;
}

struct LineCase {
  std::int32_t r1, c1, r2, c2;
  std::set<std::pair<int, int>> pixels;
};

TEST(RegionSplitterTest, DrawLineShapes) {
  // Where the exact line falls halfway between two pixels, the lower index is expected in both
  // directions. From (0,0) to (4,2), row 1 lies at column 0.5 and takes 0, and row 3 lies at 1.5
  // and takes 1; drawing from (4,2) back gives the same five pixels.
  const LineCase cases[] = {
      {2, 3, 2, 3, {{2, 3}}},                                      // equal ends
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},      // steep
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},      // steep, backwards
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},      // shallow
      {1, 4, 1, 1, {{1, 4}, {1, 3}, {1, 2}, {1, 1}}},              // horizontal, leftwards
      {0, 5, 2, 5, {{0, 5}, {1, 5}, {2, 5}}},                      // vertical
  };
  for (const LineCase &c : cases) {
    IemTPlane<short> plane = planeOf(6, 8, [](int, int) { return short(1); });
    RegionSplitter::drawLine(plane, c.r1, c.c1, c.r2, c.c2, 0);
    std::set<std::pair<int, int>> drawn;
    for (int r = 0; r < 6; ++r)
      for (int col = 0; col < 8; ++col)
        if (plane.getRow(r)[col] == 0) drawn.insert({r, col});
    EXPECT_EQ(drawn, c.pixels) << c.r1 << "," << c.c1 << " to " << c.r2 << "," << c.c2;
  }
}

TEST(RegionSplitterTest, ContourOfARectangleClosesWithTheRegionOnTheRight) {
  IemTPlane<short> labels =
      planeOf(12, 14, [](int r, int c) { return short(r >= 2 && r <= 9 && c >= 3 && c <= 10 ? 1 : 2); });
  RegionSplitter splitter;
  prepare(splitter, labels, 1);
  std::vector<ContourPoint> points;
  ASSERT_TRUE(splitter.followContour(1, points));
  ASSERT_GE(points.size(), 28u);
  std::set<std::pair<int, int>> seen;
  for (ContourPoint &p : points) {
    // The points on the right and bottom lie in region 2, but they touch region 1 and so are
    // non-zero in the boundary plane as well.
    EXPECT_GT(splitter.boundaryPlane.getRow(p.Y())[p.X()], 0);
    seen.insert({p.Y(), p.X()});
  }
  // The square's top and left edges and the pixels just outside its right
  // and bottom edges: the vertex at each pixel's top-left corner.
  EXPECT_TRUE(seen.count({2, 3}));
  EXPECT_TRUE(seen.count({9, 3}));
  EXPECT_TRUE(seen.count({2, 11}));
  EXPECT_TRUE(seen.count({10, 10}));
  // The region is 8 by 8 pixels, so its outline passes 4 * 8 = 32 distinct pixel corners.
  // Collecting them in a set lets the contour repeat a point, for instance where it closes.
  EXPECT_EQ(seen.size(), 32u);
  // No pixel carries the number 3, so there is no contour to follow.
  EXPECT_FALSE(splitter.followContour(3, points));
}

TEST(RegionSplitterTest, DumbbellIsCutAcrossItsNeck) {
  // Two discs of radius 20 whose edges are 4 columns apart, joined by a bar
  // 6 pixels high, in a plane large enough not to cap the neck radius.
  const std::int32_t rows = 90, cols = 110;
  const auto inShape = [](int r, int c) {
    const bool left = (r - 30) * (r - 30) + (c - 30) * (c - 30) <= 400;
    const bool right = (r - 30) * (r - 30) + (c - 74) * (c - 74) <= 400;
    // The bar runs a little way into both discs. At row 27 the left disc ends at column 49 and the
    // right one starts at 55, so columns 48 to 56 leave no gap and the shape is one region before
    // the split.
    const bool bar = r >= 27 && r <= 32 && c >= 48 && c <= 56;
    return left || right || bar;
  };
  IemTPlane<short> labels = planeOf(rows, cols, [&](int r, int c) { return short(inShape(r, c) ? 1 : 2); });
  RegionSplitter splitter;
  prepare(splitter, labels, 1);
  splitter.splitRegion(1);
  std::vector<int> cutColumns;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c)
      if (splitter.cutMask.getRow(r)[c] == 0) {
        cutColumns.push_back(c);
        // A chord across the neck between the discs' facing sides.
        EXPECT_TRUE(r >= 20 && r <= 40 && c >= 48 && c <= 57) << r << "," << c;
      }
  // An empty list has to stop the test here, since the mean below divides by its size.
  ASSERT_FALSE(cutColumns.empty());
  // The neck's middle is column 52; the cut crosses the bar there.
  double mean = 0;
  for (int c : cutColumns) mean += c;
  EXPECT_NEAR(mean / cutColumns.size(), 52, 3);
  const std::vector<int> parts = components(splitter.regionPlane);
  EXPECT_NE(parts[30 * cols + 30], parts[30 * cols + 74]);
  // Two different labels alone would not prove a split, because a disc centre that was erased has
  // label 0 and also differs from the other one. Both centres must still belong to a part.
  EXPECT_NE(parts[30 * cols + 30], 0);
  EXPECT_NE(parts[30 * cols + 74], 0);
}

TEST(RegionSplitterTest, ConvexRegionIsNotCut) {
  const std::int32_t rows = 60, cols = 60;
  // The disc spans 44 rows and columns, and 44 * 0.6 = 26.4 is capped at 60 / 3 = 20. The neck
  // radius is therefore large, yet no pixel of the mask may change.
  IemTPlane<short> labels =
      planeOf(rows, cols, [](int r, int c) { return short((r - 30) * (r - 30) + (c - 30) * (c - 30) <= 500 ? 1 : 2); });
  RegionSplitter splitter;
  prepare(splitter, labels, 1);
  splitter.splitRegion(1);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) ASSERT_EQ(splitter.cutMask.getRow(r)[c], 1);
}

TEST(RegionSplitterTest, ShortContoursAreLeftAlone) {
  // A block of 3 by 4 pixels has an outline of 2 * (3 + 4) = 14 pixel corners, and its neck radius
  // is only 2 * 0.6 = 1.2.
  IemTPlane<short> labels =
      planeOf(10, 10, [](int r, int c) { return short(r >= 3 && r <= 5 && c >= 3 && c <= 6 ? 1 : 2); });
  RegionSplitter splitter;
  prepare(splitter, labels, 1);
  splitter.splitRegion(1);
  for (std::int32_t r = 0; r < 10; ++r)
    for (std::int32_t c = 0; c < 10; ++c) ASSERT_EQ(splitter.cutMask.getRow(r)[c], 1);
}

}  // namespace
